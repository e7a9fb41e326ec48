#pragma once

#include "platform/ui/View.h"

namespace platform {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// A spinner: twelve spokes that turn while it animates. Hidden while stopped unless
// told otherwise. Large style is 37 points square, the others 20.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return m_style; }
    void setActivityIndicatorViewStyle(ActivityIndicatorStyle style);
    const Color& color() const { return m_color; }
    void setColor(const Color& c) { m_color = c; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    Size sizeThatFits(Size) const override;
    void draw(Painter&) override;
    std::string debugDescription() const override;

private:
    ActivityIndicatorStyle m_style;
    Color m_color;
    bool m_hidesWhenStopped { true };
    bool m_animating { false };
    double m_startedAt { 0 };
};

}
