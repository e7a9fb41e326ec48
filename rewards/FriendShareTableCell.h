/*
 * Declares the share-list cell, whose three subviews the constructor builds and the accessors
 * expose so a data source can fill icon and title for each row.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One share target of FriendShareView: its icon, its name and a thin line below.
class FriendShareTableCell : public platform::TableViewCell {
public:
    // FriendShareView registers this class under this name, dequeues under it, and casts the cell
    // it gets back to this type.
    static constexpr const char* reuseIdentifier = "shareCell";

    FriendShareTableCell(platform::TableViewCellStyle style, std::string identifier);

    void layoutSubviews() override;

    const std::shared_ptr<platform::ImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<platform::ImageView>& lineView() const { return m_lineView; }

private:
    std::shared_ptr<platform::ImageView> m_iconView;
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::ImageView> m_lineView;
};
