#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "server/HotListHuoDongList.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <utility>

// The web page of one activity banner, with one action button over it whose action the
// server chooses by the activity's button type (the button's tag): 1 the invitation
// share, 2 and 3 the offer walls, 4 the points mall; any other type does nothing.
class ActivityDetailController : public BaseReturnViewController {
public:
    enum ActionType {
        inviteType = 1,
        offerWallType = 2,
        offerWallAgainType = 3,
        mallType = 4,
    };

    void viewDidLoad() override;
    void btnClick(platform::Button& sender);

    // Made on first use.
    const std::shared_ptr<platform::WebView>& webView();
    void setWebView(std::shared_ptr<platform::WebView> view) { m_webView = std::move(view); }
    const std::shared_ptr<HotListHuoDongList>& model() const { return m_model; }
    void setModel(std::shared_ptr<HotListHuoDongList> model) { m_model = std::move(model); }

private:
    std::shared_ptr<HotListHuoDongList> m_model;
    std::shared_ptr<platform::WebView> m_webView;
};
