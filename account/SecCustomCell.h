/*
 * Declares the personal centre's entry cell, whose subviews the constructor places once around a
 * fixed row height. The setters only swap the stored pointers.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One entry of the personal centre: icon, title and a note on the right ("待完善").
class SecCustomCell : public platform::TableViewCell {
public:
    // The constructor centres everything at 27 and draws the divider at 53, so a row of any other
    // height leaves the divider off the bottom edge.
    static constexpr double rowHeight = 54;

    SecCustomCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::ImageView>& cusImgView() const { return m_cusImgView; }
    void setCusImgView(std::shared_ptr<platform::ImageView> view) { m_cusImgView = std::move(view); }
    const std::shared_ptr<platform::Label>& nameLabel() const { return m_nameLabel; }
    void setNameLabel(std::shared_ptr<platform::Label> label) { m_nameLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& lastLabel() const { return m_lastLabel; }
    void setLastLabel(std::shared_ptr<platform::Label> label) { m_lastLabel = std::move(label); }

private:
    std::shared_ptr<platform::ImageView> m_cusImgView;
    std::shared_ptr<platform::Label> m_nameLabel;
    std::shared_ptr<platform::Label> m_lastLabel;
};
