/*
 * Declares the offer-wall tile cell: its three subviews are built in the constructor and exposed
 * through getters and setters. A setter only swaps the stored pointer; the view it replaces stays
 * in the content view and the new one is not added.
 */
#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// One offer-wall tile: the network's picture over its title and the exchange rate.
// The fonts follow the screen's width, not the tile's.
class WallCollectionViewCell : public platform::CollectionViewCell {
public:
    // The identifier used to register and dequeue these tiles.
    static constexpr const char* reuseIdentifier = "wallCell";

    // Explicit, so a Rect is never converted into a cell by accident.
    explicit WallCollectionViewCell(const platform::Rect& frame);

    const std::shared_ptr<platform::ImageView>& iconImageView() const { return m_iconImageView; }
    void setIconImageView(std::shared_ptr<platform::ImageView> view) { m_iconImageView = std::move(view); }
    const std::shared_ptr<platform::Label>& wallLabel() const { return m_wallLabel; }
    void setWallLabel(std::shared_ptr<platform::Label> label) { m_wallLabel = std::move(label); }
    const std::shared_ptr<platform::Label>& wallDetailLabel() const { return m_wallDetailLabel; }
    void setWallDetailLabel(std::shared_ptr<platform::Label> label) { m_wallDetailLabel = std::move(label); }

private:
    std::shared_ptr<platform::ImageView> m_iconImageView;
    std::shared_ptr<platform::Label> m_wallLabel;
    std::shared_ptr<platform::Label> m_wallDetailLabel;
};
