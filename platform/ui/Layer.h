#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class View;

// The drawing side of a view: corner rounding, clipping, border, and the layer
// animations running on it. Every view owns exactly one.
class Layer {
public:
    explicit Layer(View& owner)
        : m_owner(owner)
    {
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    View& view() const { return m_owner; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r) { m_cornerRadius = r; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool on) { m_masksToBounds = on; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; }
    const Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& c) { m_borderColor = c; }

    // Adds a copy of the animation under the key (empty: a key of its own), starting
    // now on the run loop's clock. An animation already under that key is removed and
    // told it stopped unfinished.
    void addAnimation(const std::shared_ptr<BasicAnimation>&, const std::string& key = {});
    std::shared_ptr<const BasicAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

    // What the layer shows for the key path right now, when an animation decides it.
    std::optional<std::vector<double>> presentationValue(const std::string& keyPath) const;

    // --- used by the animator ---
    // Ends what is due at `now`; collects the stop handlers to call.
    void finishDue(std::int64_t now, std::vector<std::function<void()>>& calls);
    // The next instant (microseconds) at which an animation here ends; -1 when none.
    std::int64_t nextEventTime() const;
    bool hasRunningAnimations() const;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<BasicAnimation> animation;
        std::int64_t begin { 0 }; // microseconds on the loop's clock
        std::vector<double> from;
        std::vector<double> to;
        bool ended { false }; // kept after its end (not removed on completion)
    };
    std::vector<double> modelValue(const std::string& keyPath) const;
    static void postStop(const std::shared_ptr<BasicAnimation>&, bool finished);

    View& m_owner;
    double m_cornerRadius { 0 };
    bool m_masksToBounds { false };
    double m_borderWidth { 0 };
    Color m_borderColor = Color::black();
    std::vector<Entry> m_animations; // in the order they were added
    int m_anonymousKeys { 0 };
};

}
