#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// The earnings strip of the profit tab: the total earned on the left, today's on the
// right, each an amount over its caption.
class ProfitView : public platform::View {
public:
    static constexpr int totalTag = 1110;
    static constexpr int todayTag = 1111;

    explicit ProfitView(const platform::Rect& frame);

    float totalMoney() const { return m_totalMoney; }
    void setTotalMoney(float yuan);
    float todayMoney() const { return m_todayMoney; }
    void setTodayMoney(float yuan);

    void draw(platform::Painter&) override;

private:
    float m_totalMoney { 0 };
    float m_todayMoney { 0 };
    std::shared_ptr<platform::Label> m_totalLabel;
    std::shared_ptr<platform::Label> m_todayLabel;
};
