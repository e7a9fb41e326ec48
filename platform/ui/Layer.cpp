/*
 * Runs keyed property animations for its owning view. addAnimation stores a private copy with its
 * start time and resolved from and to values, then tells the Animator. presentationValue reads the
 * animated value at the current time, finishDue marks animations that have reached their end and
 * gathers their stop handlers, and nextEventTime gives the earliest pending end. An animation
 * stopped early, by replacement or removal, reports false through a main-loop post; a normal end
 * reports true through the calls that finishDue collects.
 */
#include "platform/ui/Layer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace platform {

void Layer::postStop(const std::shared_ptr<BasicAnimation>& animation, bool finished)
{
    // Handlers run on a later main-loop turn, never inside the call that stopped the animation.
    if (auto handler = animation->stopHandler())
        RunLoop::main().post([handler, finished] { handler(finished); });
}

std::vector<double> Layer::modelValue(const std::string& keyPath) const
{
    const auto& t = m_owner.transform();
    if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation")
        return { t.rotationAngle() };
    if (keyPath == "transform.scale" || keyPath == "transform.scale.x")
        return { t.scaleX() };
    if (keyPath == "transform.scale.y")
        return { t.scaleY() };
    if (keyPath == "opacity")
        return { m_owner.alpha() };
    if (keyPath == "position")
        return { m_owner.center().x, m_owner.center().y };
    // Key paths outside these give an empty vector.
    return {};
}

void Layer::addAnimation(const std::shared_ptr<BasicAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    // Keyless animations get "animation-1", "animation-2" and so on, so each one adds a new entry.
    std::string name = key.empty() ? "animation-" + std::to_string(++m_anonymousKeys) : key;
    auto existing = std::find_if(m_animations.begin(), m_animations.end(), [&](const Entry& e) { return e.key == name; });
    if (existing != m_animations.end()) {
        auto replaced = existing->animation;
        bool wasRunning = !existing->ended;
        m_animations.erase(existing);
        // Only an animation that has not yet ended is told it was stopped; an ended one kept for
        // its fill has already reported.
        if (wasRunning)
            postStop(replaced, false);
    }
    Entry entry;
    entry.key = name;
    entry.animation = std::make_shared<BasicAnimation>(*animation); // the layer keeps its own copy
    // begin is on the Animator's microsecond clock, shifted by the animation's begin offset.
    entry.begin = Animator::nowMicros() + seconds(animation->beginOffset()).count();
    // This is read after the replaced entry is gone, so a replacement starts from what the other
    // animations on the key path show. When none shows anything, the view's model value is used.
    auto current = presentationValue(animation->keyPath());
    auto model = modelValue(animation->keyPath());
    entry.from = !animation->fromValue().empty() ? animation->fromValue() : (current ? *current : model);
    // A missing to-value animates toward the model value.
    entry.to = !animation->toValue().empty() ? animation->toValue() : model;
    m_animations.push_back(std::move(entry));
    Animator::shared().viewDidStartAnimating(&m_owner);
}

std::shared_ptr<const BasicAnimation> Layer::animationForKey(const std::string& key) const
{
    for (const auto& entry : m_animations)
        if (entry.key == key)
            return entry.animation;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_animations)
        keys.push_back(entry.key);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key)
{
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](const Entry& e) { return e.key == key; });
    if (it == m_animations.end())
        return;
    auto animation = it->animation;
    bool wasRunning = !it->ended;
    m_animations.erase(it);
    if (wasRunning)
        postStop(animation, false);
}

void Layer::removeAllAnimations()
{
    // Moving the list out and then clearing it leaves the layer empty, whatever state the move
    // leaves behind.
    auto entries = std::move(m_animations);
    m_animations.clear();
    for (const auto& entry : entries)
        if (!entry.ended)
            postStop(entry.animation, false);
}

std::optional<std::vector<double>> Layer::presentationValue(const std::string& keyPath) const
{
    std::int64_t now = Animator::nowMicros();
    std::optional<std::vector<double>> value;
    // Later animations on the same key path show over earlier ones.
    for (const auto& entry : m_animations) {
        if (entry.animation->keyPath() != keyPath)
            continue;
        const auto& anim = *entry.animation;
        std::int64_t end = entry.begin + seconds(anim.activeDuration()).count();
        FillMode fill = anim.fillMode();
        // Before its start, an entry shows its from-value only with a backwards fill; otherwise it
        // leaves the value of earlier entries.
        if (now < entry.begin) {
            if (fill == FillMode::Backwards || fill == FillMode::Both)
                value = entry.from;
            continue;
        }
        if (now >= end) {
            if (fill == FillMode::Forwards || fill == FillMode::Both)
                value = anim.valueAt(anim.activeDuration(), entry.from, entry.to);
            continue;
        }
        // For example, a begin of 1,000,000 µs and a now of 1,250,000 µs give valueAt(0.25 s,
        // from, to).
        value = anim.valueAt(static_cast<double>(now - entry.begin) / 1e6, entry.from, entry.to);
    }
    // Returns nullopt when no entry applies, for instance when all have ended without a forwards
    // fill.
    return value;
}

void Layer::finishDue(std::int64_t now, std::vector<std::function<void()>>& calls)
{
    // Handlers are gathered into calls for the caller to run rather than called here, so no
    // handler runs while the list is being walked.
    for (auto& entry : m_animations) {
        if (entry.ended)
            continue;
        std::int64_t end = entry.begin + seconds(entry.animation->activeDuration()).count();
        if (end > now)
            continue;
        entry.ended = true;
        if (auto handler = entry.animation->stopHandler()) {
            calls.push_back([handler] { handler(true); });
            // A kept animation is never told again; its handler (which may hold the
            // view) must not keep the view alive.
            entry.animation->setStopHandler(nullptr);
        }
    }
    // Ended entries that are not removed on completion stay, so a forwards fill keeps showing
    // their end value.
    std::erase_if(m_animations, [](const Entry& e) { return e.ended && e.animation->isRemovedOnCompletion(); });
}

std::int64_t Layer::nextEventTime() const
{
    // -1 means nothing is running; ended entries are left out.
    std::int64_t next = -1;
    for (const auto& entry : m_animations) {
        if (entry.ended)
            continue;
        std::int64_t end = entry.begin + seconds(entry.animation->activeDuration()).count();
        if (next < 0 || end < next)
            next = end;
    }
    return next;
}

bool Layer::hasRunningAnimations() const
{
    return std::any_of(m_animations.begin(), m_animations.end(), [](const Entry& e) { return !e.ended; });
}

}
