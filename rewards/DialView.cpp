#include "rewards/DialView.h"

#include "platform/foundation/Values.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

// The server's index, the prize it stands for and where that prize sits on the dial.
// The angles are the dial picture's own and are not evenly spaced.
const struct {
    const char* prize;
    int degrees;
} prizes[] = {
    { "0.05", 40 },
    { "0.1", 286 },
    { "0.3", 322 },
    { "0.5", 250 },
    { "1", 0 },
    { "2", 130 },
    { "3", 176 },
    { "5", 216 },
    { "10", 86 },
};

constexpr double pointerSide = 150;

}

DialView::DialView(const Rect& frame)
    : View(frame)
{
    for (const auto& row : prizes)
        m_dic.emplace(row.prize, row.degrees);

    m_image1 = std::make_shared<ImageView>(Rect { 0, 0, frame.width(), frame.height() });
    m_image1->setImage(Image::named("yuanpan"));
    // The pointer inside takes the taps.
    m_image1->setUserInteractionEnabled(true);
    addSubview(m_image1);

    m_image2 = std::make_shared<ImageView>(Rect { (frame.width() - pointerSide) / 2, (frame.height() - pointerSide) / 2, pointerSide, pointerSide });
    m_image2->setImage(Image::named("rotate-static"));
    m_image2->setUserInteractionEnabled(true);
    // The recognizer lives in the pointer, which lives in this wheel: it never outlasts it.
    m_image2->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { tap(); }));
    m_image1->addSubview(m_image2);
}

void DialView::tap()
{
    if (m_didBeign)
        m_didBeign(true);
}

std::optional<std::string> DialView::prizeForIndex(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(std::size(prizes)))
        return std::nullopt;
    return prizes[index].prize;
}

void DialView::beginAnimationWithResultString(const std::string& result)
{
    auto prize = prizeForIndex(Values::integerValue(Value(result)));
    if (!prize)
        return;
    m_resultString = prize;
    int degrees = m_dic.at(*prize);

    // Five full turns, then the prize; every spin starts again from the top.
    auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(static_cast<float>(0));
    spin->setToValue(static_cast<float>(degrees * std::numbers::pi / 180 + 10 * std::numbers::pi));
    spin->setDuration(spinSeconds);
    spin->setTimingFunction(TimingFunction::easeInEaseOut());
    spin->setRemovedOnCompletion(false);
    spin->setFillMode(FillMode::Both);
    // The layer keeps the animation; its handler must not keep the wheel.
    auto weak = weakThis<DialView>();
    spin->setStopHandler([weak, keyPath = spin->keyPath()](bool finished) {
        if (auto wheel = weak.lock())
            wheel->animationDidStop(BasicAnimation(keyPath), finished);
    });
    m_image2->layer().addAnimation(spin, animationKey);
}

void DialView::animationDidStop(const BasicAnimation&, bool finished)
{
    if (!finished || !m_resultString || !m_finished)
        return;
    m_finished(*m_resultString);
}
