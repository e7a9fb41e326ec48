#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One points record: what it was for, the amount and when, in three columns.
class MoneyCell : public platform::TableViewCell {
public:
    static constexpr double rowHeight = 45;

    MoneyCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    void draw(platform::Painter&) override;
    // The two lines between three equal columns of the rectangle; the caption bar
    // above the list draws the same ones.
    static void drawColumnLines(platform::Painter&, const platform::Rect&);

    const std::shared_ptr<platform::Label>& taskLabel() const { return m_taskLabel; }
    void setTaskLabel(std::shared_ptr<platform::Label> label) { m_taskLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& numLabel() const { return m_numLabel; }
    void setNumLabel(std::shared_ptr<platform::Label> label) { m_numLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& timeLabel() const { return m_timeLabel; }
    void setTimeLabel(std::shared_ptr<platform::Label> label) { m_timeLabel = std::move(label); }

private:
    std::shared_ptr<platform::Label> m_taskLabel;
    std::shared_ptr<platform::Label> m_numLabel;
    std::shared_ptr<platform::Label> m_timeLabel;
};
