#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The lucky-draw wheel: the dial with nine cash prizes and the pointer on it. A tap on
// the pointer asks the screen for a draw; the screen hands the server's prize index to
// beginAnimationWithResultString, and the pointer turns five times and stops on that
// prize. Nothing here decides what is won.
class DialView : public platform::View {
public:
    static constexpr const char* animationKey = "revItUpAnimation";
    static constexpr double spinSeconds = 2;

    explicit DialView(const platform::Rect& frame);

    // The pointer's tap: reports YES through didBeign.
    void tap();
    // Turns the pointer to the prize of the server's index (0 to 8). Any other index
    // names no prize on the dial and leaves the pointer where it is.
    void beginAnimationWithResultString(const std::string& result);
    // The spin's end: reports the prize through `finished` when the spin ran to its
    // end. A spin that a newer one replaced says nothing: the newer one reports.
    void animationDidStop(const platform::BasicAnimation& animation, bool finished);

    // The prize text of an index 0 to 8, or nothing.
    static std::optional<std::string> prizeForIndex(std::int64_t index);

    using Finished = std::function<void(const std::string& prize)>;
    const Finished& finished() const { return m_finished; }
    void setFinished(Finished handler) { m_finished = std::move(handler); }
    using DidBeign = std::function<void(bool began)>;
    const DidBeign& didBeign() const { return m_didBeign; }
    void setDidBeign(DidBeign handler) { m_didBeign = std::move(handler); }
    const std::optional<std::string>& resultString() const { return m_resultString; }
    void setResultString(std::optional<std::string> text) { m_resultString = std::move(text); }

    const std::shared_ptr<platform::ImageView>& image1() const { return m_image1; }
    const std::shared_ptr<platform::ImageView>& image2() const { return m_image2; }
    // Prize text to the pointer's angle in whole degrees.
    const std::map<std::string, int>& dic() const { return m_dic; }

private:
    std::shared_ptr<platform::ImageView> m_image1;
    std::shared_ptr<platform::ImageView> m_image2;
    std::map<std::string, int> m_dic;
    Finished m_finished;
    DidBeign m_didBeign;
    std::optional<std::string> m_resultString;
};
