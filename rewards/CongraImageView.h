#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

// The lucky draw's win picture with the prize written on it ("1 元").
class CongraImageView : public platform::ImageView {
public:
    CongraImageView(const platform::Rect& frame, const std::string& resultString);

    const std::shared_ptr<platform::Label>& prizeLabel() const { return m_prizeLabel; }

private:
    std::shared_ptr<platform::Label> m_prizeLabel;
};
