#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

// One item of a collection view, made with the frame its layout gives it; subclasses
// build their subviews in the constructor from that frame. The collection view hands
// the cell out again for another item of the same reuse identifier.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(const Rect& frame = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView() const { return m_contentView; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    // Called before the cell is handed out again; clears selection and highlight.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::string debugDescription() const override;

private:
    friend class CollectionView;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_selected { false };
    bool m_highlighted { false };
};

}
