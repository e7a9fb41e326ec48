#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// One share task of the list: its banner picture with a dark strip over the bottom that
// carries the task's text and its reward.
class RewardCell : public platform::TableViewCell {
public:
    RewardCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<platform::ImageView>& customImgView() const { return m_customImgView; }
    void setCustomImgView(std::shared_ptr<platform::ImageView> view) { m_customImgView = std::move(view); }
    const std::shared_ptr<platform::Label>& detailLabe() const { return m_detailLabe; }
    void setDetailLabe(std::shared_ptr<platform::Label> label) { m_detailLabe = std::move(label); }
    const std::shared_ptr<platform::Label>& moneyLabel() const { return m_moneyLabel; }
    void setMoneyLabel(std::shared_ptr<platform::Label> label) { m_moneyLabel = std::move(label); }

private:
    std::shared_ptr<platform::ImageView> m_customImgView;
    std::shared_ptr<platform::Label> m_detailLabe;
    std::shared_ptr<platform::Label> m_moneyLabel;
};
