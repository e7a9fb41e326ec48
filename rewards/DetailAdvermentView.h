#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/AdverAdList.h"

#include <functional>
#include <memory>

// The ad pop-up's card: the ad's title, text and reward, a close button in the corner
// and the action button along the bottom. It reports which button was tapped; the
// screen decides what follows.
class DetailAdvermentView : public platform::View {
public:
    enum Tag {
        closeTag = 1,
        actionTag = 2,
    };

    // Builds the card for the ad and starts its pop-in.
    DetailAdvermentView(const platform::Rect& frame, const std::shared_ptr<AdverAdList>& model);

    void click(platform::Button& sender);

    using DidSelectedBtn = std::function<void(int tag)>;
    const DidSelectedBtn& didSelectedBtn() const { return m_didSelectedBtn; }
    void setDidSelectedBtn(DidSelectedBtn handler) { m_didSelectedBtn = std::move(handler); }

    const std::shared_ptr<platform::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<platform::Label>& textLabel() const { return m_textLabel; }
    const std::shared_ptr<platform::Label>& rewardLabel() const { return m_rewardLabel; }

private:
    std::shared_ptr<platform::Button> addButton(const platform::Rect& frame, int tag, const char* picture);

    DidSelectedBtn m_didSelectedBtn;
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::Label> m_textLabel;
    std::shared_ptr<platform::Label> m_rewardLabel;
};
