#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One payout record of the records list: the payout icon, the item's name with the
// record's state below it, and the time at the right.
class ExchangeCell : public platform::TableViewCell {
public:
    static constexpr double rowHeight = 65;

    ExchangeCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::ImageView>& headImgView() const { return m_headImgView; }
    const std::shared_ptr<platform::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<platform::Label>& resultLabel() const { return m_resultLabel; }
    const std::shared_ptr<platform::Label>& timeLabel() const { return m_timeLabel; }

private:
    std::shared_ptr<platform::ImageView> m_headImgView;
    std::shared_ptr<platform::Label> m_nameLabel;
    std::shared_ptr<platform::Label> m_resultLabel;
    std::shared_ptr<platform::Label> m_timeLabel;
};
