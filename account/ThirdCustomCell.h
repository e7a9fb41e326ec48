#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// The personal centre's logout row. Its button is only a picture: a tap on it selects
// the row, and the row asks for the logout.
class ThirdCustomCell : public platform::TableViewCell {
public:
    static constexpr double rowHeight = 90;

    ThirdCustomCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::Button>& exitButton() const { return m_exitButton; }

private:
    std::shared_ptr<platform::Button> m_exitButton;
};
