#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// One payout item of the goods list: its picture over a 30-point strip with the title
// at the left and the price at the right.
class ExtractCollectionViewCell : public platform::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "ExtractCollectionViewCell";
    static constexpr double stripHeight = 30;

    explicit ExtractCollectionViewCell(const platform::Rect& frame);

    const std::shared_ptr<platform::ImageView>& collectImageView() const { return m_collectImageView; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<platform::Label>& priceLabel() const { return m_priceLabel; }

private:
    std::shared_ptr<platform::ImageView> m_collectImageView;
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::Label> m_priceLabel;
};
