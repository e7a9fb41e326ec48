#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

// The pop-up card of a paid (type 3) or approved (type 5) payout that invites the user
// to share the news. Its words are in its pictures. It reports which of its two
// buttons was tapped; the screen decides what follows.
class ShareView : public platform::View {
public:
    enum Tag {
        shareTag = 1,
        closeTag = 2,
    };

    // Builds the card of the type and starts its pop-in.
    ShareView(const platform::Rect& frame, int type);

    // The action of both buttons.
    void click(platform::Button& sender);

    using ClickedBtn = std::function<void(int tag)>;
    const ClickedBtn& clickedBtn() const { return m_clickedBtn; }
    void setClickedBtn(ClickedBtn handler) { m_clickedBtn = std::move(handler); }

    const std::shared_ptr<platform::ImageView>& pictureView() const { return m_pictureView; }
    const std::shared_ptr<platform::Button>& shareButton() const { return m_shareButton; }
    const std::shared_ptr<platform::Button>& closeButton() const { return m_closeButton; }

private:
    std::shared_ptr<platform::Button> addButton(const platform::Rect& frame, int tag, const char* picture);

    ClickedBtn m_clickedBtn;
    std::shared_ptr<platform::ImageView> m_pictureView;
    std::shared_ptr<platform::Button> m_shareButton;
    std::shared_ptr<platform::Button> m_closeButton;
};
