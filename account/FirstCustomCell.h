/*
 * Declares the personal-centre header cell and exposes its three value labels so that a caller can
 * fill in the numbers.
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// The personal centre's header row: balance, friend count and today's earnings under
// their captions, in three equal columns.
class FirstCustomCell : public platform::TableViewCell {
public:
    // The constructor places the bottom line at rowHeight - 1, so a row of any other height moves
    // the line off the bottom edge.
    static constexpr double rowHeight = 80;

    FirstCustomCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::Label>& lijinLabel() const { return m_lijinLabel; }
    // The setters only swap the pointer. A label passed in is not added to the content view, and
    // the one the constructor added stays on screen.
    void setLijinLabel(std::shared_ptr<platform::Label> label) { m_lijinLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& friendLabel() const { return m_friendLabel; }
    void setFriendLabel(std::shared_ptr<platform::Label> label) { m_friendLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& moneyLabel() const { return m_moneyLabel; }
    void setMoneyLabel(std::shared_ptr<platform::Label> label) { m_moneyLabel = std::move(label); }

private:
    std::shared_ptr<platform::Label> m_lijinLabel;
    std::shared_ptr<platform::Label> m_friendLabel;
    std::shared_ptr<platform::Label> m_moneyLabel;
};
