/*
 * Keeps a tree of views with model geometry, draws it, converts points between views, finds the
 * view under a touch and animates property changes. Subview changes run the superview hooks and
 * window notices in a fixed order, and they mark layout, which a later layoutIfNeeded carries out.
 * Animation works through a static stack of contexts: animateWithDuration pushes one and runs the
 * block. Setters inside the block call animatableChange, which records a Track from the value now
 * shown to the new model value, tied to the innermost group. The presentation getters interpolate
 * those tracks at the current time, and the animator calls finishDueAnimations to drop tracks
 * whose group has ended.
 */
#include "platform/ui/View.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Painter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <numbers>
#include <typeinfo>

namespace platform {

namespace {

// The animation block being run, innermost last.
struct AnimationContext {
    // Shared by every track recorded inside one block, so they all start, end and complete
    // together.
    std::shared_ptr<Animator::Group> group;
    // Set once any setter inside the block records a track; decides whether the group goes to the
    // Animator or the completion is posted straight away.
    bool recorded { false };
};
// Holds pointers to contexts that live on animateWithDuration's stack frame; each is pushed just
// before the block runs and popped right after, so no pointer outlives its frame.
std::vector<AnimationContext*>& contexts()
{
    static std::vector<AnimationContext*> stack;
    return stack;
}

// Transforms animate as scale, rotation and translation, so a turning view keeps its
// size on the way.
std::vector<double> decompose(const AffineTransform& t)
{
    // Angle comes from the first column; sy is the determinant divided by sx, so a mirrored
    // transform gets a negative sy. With sx 2 and a quarter turn (a 0, b 2, c -2, d 0), the angle
    // is pi/2 and the determinant 4 gives sy 2. When sx is not positive, scaleY() is used instead.
    double sx = t.scaleX();
    double angle = std::atan2(t.b, t.a);
    double sy = sx > 0 ? (t.a * t.d - t.b * t.c) / sx : t.scaleY();
    return { sx, sy, angle, t.tx, t.ty };
}

AffineTransform compose(const std::vector<double>& v)
{
    // Rebuilds only scale, rotation and translation from the five parts, in the order decompose
    // produces them.
    double cs = std::cos(v[2]), sn = std::sin(v[2]);
    return { v[0] * cs, v[0] * sn, -v[1] * sn, v[1] * cs, v[3], v[4] };
}

std::vector<double> interpolate(const std::string& key, const std::vector<double>& from, const std::vector<double>& to, double progress)
{
    // Vectors of different lengths cannot be blended, so the target is shown at once.
    if (from.size() != to.size())
        return to;
    std::vector<double> value(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        double delta = to[i] - from[i];
        // Index 2 of a transform is its angle. From 350° to 10° the raw delta of -340° wraps to
        // +20°, so the view turns 20° rather than nearly a full circle.
        if (key == "transform" && i == 2) {
            // Turn the short way round.
            delta = std::remainder(delta, 2 * std::numbers::pi);
        }
        value[i] = from[i] + delta * progress;
    }
    return value;
}

std::string demangle(const char* name)
{
    int status = 0;
    // On failure the mangled name is kept. The buffer comes from the C allocator and is released
    // with free.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    // Strips every occurrence of each prefix, so "platform::Button" reads "Button", including
    // inside template arguments.
    for (const std::string prefix : { "platform::", "(anonymous namespace)::" }) {
        for (auto at = result.find(prefix); at != std::string::npos; at = result.find(prefix))
            result.erase(at, prefix.size());
    }
    return result;
}

}

View::View()
    : m_layer(*this)
{
}

View::View(const Rect& frame)
    : View()
{
    setFrame(frame);
}

// Children and recognizers may be held elsewhere and outlive this view, so their back pointers are
// cleared rather than left dangling.
View::~View()
{
    Animator::shared().viewWillBeDestroyed(this);
    for (auto& child : m_subviews)
        child->m_superview = nullptr;
    for (auto& recognizer : m_gestureRecognizers)
        recognizer->m_view = nullptr;
}

// --- Geometry ---

AffineTransform View::localToParent() const
{
    // Moves the bounds' midpoint to the origin, applies the transform, then moves to the centre.
    // With bounds (0,0,100,50), centre (200,100) and no transform, the local point (0,0) maps to
    // (150,75).
    return AffineTransform::translation(-m_bounds.midX(), -m_bounds.midY()).concat(m_transform).concat(AffineTransform::translation(m_center.x, m_center.y));
}

Rect View::frame() const
{
    // Without a transform the frame is simply the bounds' size centred on the centre, which skips
    // the matrix work.
    if (m_transform.isIdentity())
        return { m_center.x - m_bounds.width() / 2, m_center.y - m_bounds.height() / 2, m_bounds.width(), m_bounds.height() };
    return localToParent().apply(m_bounds);
}

void View::setFrame(const Rect& frame)
{
    // The bounds origin is kept and only its size replaced, so a view that scrolls by moving its
    // bounds origin keeps its offset.
    setCenter(frame.center());
    setBounds({ m_bounds.origin, frame.size });
}

void View::setBounds(const Rect& bounds)
{
    // Equal bounds return before animatableChange, so a running bounds animation is neither
    // dropped nor retargeted.
    if (bounds == m_bounds)
        return;
    Rect old = m_bounds;
    m_bounds = bounds;
    animatableChange("bounds", { old.x(), old.y(), old.width(), old.height() }, { bounds.x(), bounds.y(), bounds.width(), bounds.height() });
    // Only a size change asks for layout; moving the bounds origin alone does not.
    if (old.size != bounds.size)
        setNeedsLayout();
}

void View::setCenter(Point center)
{
    // An unchanged centre still goes on while a centre track exists, so the change can drop or
    // retarget that animation.
    if (center == m_center && !m_tracks.count("center"))
        return;
    Point old = m_center;
    m_center = center;
    animatableChange("center", { old.x, old.y }, { center.x, center.y });
}

void View::setTransform(const AffineTransform& transform)
{
    // No equality check: every call records or drops a transform track.
    AffineTransform old = m_transform;
    m_transform = transform;
    animatableChange("transform", decompose(old), decompose(transform));
}

void View::setAlpha(double alpha)
{
    double old = m_alpha;
    m_alpha = alpha;
    animatableChange("alpha", { old }, { alpha });
}

void View::setHidden(bool hidden)
{
    // Visibility is not animated and does not mark layout.
    m_hidden = hidden;
}

void View::setBackgroundColor(const Color& color)
{
    Color old = m_backgroundColor;
    m_backgroundColor = color;
    animatableChange("backgroundColor", { old.red, old.green, old.blue, old.alpha }, { color.red, color.green, color.blue, color.alpha });
}

Color View::tintColor() const
{
    // The nearest view in the superview chain with an explicit tint decides; systemBlue when none
    // sets one.
    for (const View* view = this; view; view = view->m_superview)
        if (view->m_tintColor)
            return *view->m_tintColor;
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color)
{
    m_tintColor = color;
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // Pre-order search: this view is checked before its subviews, and the first match in subview
    // order wins.
    if (m_tag == tag)
        return sharedView();
    for (const auto& child : m_subviews)
        if (auto found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

// --- Tree ---

std::shared_ptr<View> View::sharedView()
{
    return sharedThis<View>();
}

Window* View::window() const
{
    const View* top = this;
    while (top->m_superview)
        top = top->m_superview;
    // A tree whose root is not a Window has no window, even if it is deep.
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

void View::setSuperview(View* superview)
{
    m_superview = superview;
}

void View::detachChild(View* child)
{
    // Only drops the owning reference; callers handle the superview pointer, the hooks and the
    // window notices.
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == child; });
    if (it != m_subviews.end())
        m_subviews.erase(it);
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow)
{
    (void)oldWindow;
    // A view entering a window is laid out on the next pass even if nothing else changed.
    if (newWindow)
        m_needsLayout = true;
    didMoveToWindow();
    // Iterates over a copy because didMoveToWindow may add or remove subviews.
    for (const auto& child : std::vector<std::shared_ptr<View>>(m_subviews))
        child->notifyWindowChange(oldWindow, newWindow);
}

void View::insertSubview(std::shared_ptr<View> child, std::size_t index)
{
    MainThread::check("View::insertSubview");
    // A null child or the view itself is ignored.
    if (!child || child.get() == this)
        return;
    // Read before any detaching, so the later comparison sees whether the move changed the child's
    // window.
    Window* oldWindow = child->window();
    // Re-inserting an existing child only reorders it: no hooks and no layout. With [A,B,C],
    // inserting A at 2 detaches to [B,C], clamps 2 to 2 and gives [B,C,A].
    if (child->m_superview == this) {
        detachChild(child.get());
        index = std::min(index, m_subviews.size());
        m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), child);
        return;
    }
    // The old parent is told and detached first, so its willRemoveSubview still sees the child in
    // place.
    if (child->m_superview) {
        auto protector = child;
        child->m_superview->willRemoveSubview(child.get());
        child->m_superview->detachChild(child.get());
        child->m_superview = nullptr;
    }
    // Out-of-range indices append.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->setSuperview(this);
    // Both views are marked after the superview pointer is set, so window() finds the window that
    // schedules the pass.
    child->setNeedsLayout();
    setNeedsLayout();
    didAddSubview(child.get());
    child->didMoveToSuperview();
    Window* newWindow = window();
    // Window notices go down the child's subtree only when the window really changed.
    if (oldWindow != newWindow)
        child->notifyWindowChange(oldWindow, newWindow);
}

void View::addSubview(std::shared_ptr<View> child)
{
    // The largest size_t is clamped to the end, so this appends.
    insertSubview(std::move(child), static_cast<std::size_t>(-1));
}

void View::insertSubviewAbove(std::shared_ptr<View> child, const View* sibling)
{
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling) {
            // insertSubview detaches a current child first, which shifts later indices down by
            // one. With [A,B,C], placing A above B gives at 2, reduced to 1; after detaching
            // [B,C], A lands at 1: [B,A,C].
            std::size_t at = i + 1;
            if (child && child->m_superview == this) {
                auto current = std::find(m_subviews.begin(), m_subviews.end(), child) - m_subviews.begin();
                if (static_cast<std::size_t>(current) < at)
                    --at;
            }
            insertSubview(std::move(child), at);
            return;
        }
    // A sibling not among the subviews puts the child in front.
    addSubview(std::move(child));
}

void View::insertSubviewBelow(std::shared_ptr<View> child, const View* sibling)
{
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling) {
            // Same shift as above. With [A,B,C], placing A below C gives at 2, reduced to 1,
            // giving [B,A,C].
            std::size_t at = i;
            if (child && child->m_superview == this) {
                auto current = std::find(m_subviews.begin(), m_subviews.end(), child) - m_subviews.begin();
                if (static_cast<std::size_t>(current) < at)
                    --at;
            }
            insertSubview(std::move(child), at);
            return;
        }
    // A sibling not found puts the child at the back.
    insertSubview(std::move(child), 0);
}

void View::removeFromSuperview()
{
    MainThread::check("View::removeFromSuperview");
    View* parent = m_superview;
    if (!parent)
        return;
    // The parent's reference may be the last one; keep this view alive to the end.
    auto protector = sharedView();
    // The window is read while the view is still attached, so a first responder in this subtree
    // can resign before it loses its window; the resign result is not checked.
    Window* oldWindow = window();
    if (oldWindow) {
        auto responder = oldWindow->firstResponder();
        if (auto responderView = std::dynamic_pointer_cast<View>(responder); responderView && responderView->isDescendantOfView(this))
            responderView->resignFirstResponder();
    }
    // Order matters: the parent's hook sees the view still attached, then the pointer is cleared
    // and the reference dropped (the protector keeps the view alive).
    parent->willRemoveSubview(this);
    m_superview = nullptr;
    parent->detachChild(this);
    parent->setNeedsLayout();
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChange(oldWindow, nullptr);
}

void View::bringSubviewToFront(const View* child)
{
    // Only reorders drawing and hit-testing; no layout and no hooks. An unknown child is ignored.
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == child; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.push_back(std::move(keep));
}

void View::sendSubviewToBack(const View* child)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == child; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.insert(m_subviews.begin(), std::move(keep));
}

bool View::isDescendantOfView(const View* ancestor) const
{
    // A view counts as its own descendant.
    for (const View* view = this; view; view = view->m_superview)
        if (view == ancestor)
            return true;
    return false;
}

// --- Layout ---

void View::setNeedsLayout()
{
    MainThread::check("View::setNeedsLayout");
    m_needsLayout = true;
    // Outside a window only the flag is set; entering a window sets it again anyway.
    if (Window* w = window())
        w->scheduleLayoutPass();
}

void View::layoutIfNeeded()
{
    MainThread::check("View::layoutIfNeeded");
    // layoutSubviews may remove this view from its parent, so a reference is held to the end.
    auto protector = sharedView();
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    // The copy is taken after this view's own layout, so subviews it added there are laid out in
    // the same pass.
    for (const auto& child : std::vector<std::shared_ptr<View>>(m_subviews))
        child->layoutIfNeeded();
}

void View::sizeToFit()
{
    // setFrame then recentres on the new size, keeping the frame's origin for an untransformed
    // view.
    Size fit = sizeThatFits(m_bounds.size);
    Rect f = frame();
    setFrame({ f.origin, fit });
}

// --- Drawing ---

void View::drawTree(Painter& painter)
{
    // Hidden uses the model flag, while alpha and geometry use presentation values, so fades and
    // moves show mid-animation.
    if (m_hidden)
        return;
    double alpha = presentationAlpha();
    if (alpha <= 0)
        return;
    Point center = presentationCenter();
    Rect bounds = presentationBounds();
    painter.save();
    painter.translate(center.x, center.y);
    AffineTransform transform = presentationTransform();
    if (!transform.isIdentity())
        painter.concatTransform(transform);
    // After this the painter's coordinates are the bounds' own, matching how localToParent maps
    // them.
    painter.translate(-bounds.midX(), -bounds.midY());
    if (alpha < 1)
        painter.multiplyAlpha(alpha);
    double radius = m_layer.cornerRadius();
    // Clipping covers the background, the content and the subviews, rounded when there is a corner
    // radius.
    if (m_layer.masksToBounds())
        painter.clipToRect(bounds, radius);
    Color background = presentationBackgroundColor();
    if (!background.isClear()) {
        if (radius > 0)
            painter.fillRoundedRect(bounds, radius, background);
        else
            painter.fillRect(bounds, background);
    }
    draw(painter);
    for (const auto& child : std::vector<std::shared_ptr<View>>(m_subviews))
        child->drawTree(painter);
    // The border is stroked after the subviews so it lies on top, inset by half its width so it
    // stays inside the bounds: a width of 2 insets by 1.
    if (m_layer.borderWidth() > 0) {
        double w = m_layer.borderWidth();
        painter.strokeRect(bounds.insetBy(w / 2, w / 2), radius, { m_layer.borderColor(), w, {} });
    }
    // Pairs with save above, so no subview's state leaks to its siblings.
    painter.restore();
}

void View::setNeedsDisplay()
{
    MainThread::check("View::setNeedsDisplay");
    if (Window* w = window())
        w->scheduleLayoutPass();
}

// --- Coordinates ---

namespace {

AffineTransform toRoot(const View* view, const View** root)
{
    AffineTransform t;
    const View* top = view;
    // Composes each level's local-to-parent from the view up, leaving out the root's own centre
    // and transform, so results are in the root's bounds coordinates. Model values are used, not
    // presentation ones.
    for (const View* v = view; v; v = v->superview()) {
        top = v;
        if (v->superview())
            t = t.concat(AffineTransform::translation(-v->bounds().midX(), -v->bounds().midY()).concat(v->transform()).concat(AffineTransform::translation(v->center().x, v->center().y)));
    }
    if (root)
        *root = top;
    return t;
}

// Maps this view's coordinates to those of `to` (nullptr: the root of the tree).
AffineTransform between(const View* from, const View* to)
{
    const View* root = nullptr;
    AffineTransform up = toRoot(from, &root);
    if (!to)
        return up;
    // Goes up from `from` to its root, then down to `to` by inverting `to`'s own path to its root.
    return up.concat(toRoot(to, nullptr).inverted());
}

}

Point View::convertPointToView(Point p, const View* to) const
{
    return between(this, to).apply(p);
}

Point View::convertPointFromView(Point p, const View* from) const
{
    // A null view means the root's coordinates, so only the way down into this view is applied.
    if (!from)
        return toRoot(this, nullptr).inverted().apply(p);
    return between(from, this).apply(p);
}

Rect View::convertRectToView(const Rect& r, const View* to) const
{
    return between(this, to).apply(r);
}

Rect View::convertRectFromView(const Rect& r, const View* from) const
{
    if (!from)
        return toRoot(this, nullptr).inverted().apply(r);
    return between(from, this).apply(r);
}

// --- Touches ---

bool View::pointInside(Point p) const
{
    // Uses the whole bounds rectangle, origin included; subclasses may widen or narrow it.
    return m_bounds.contains(p);
}

std::shared_ptr<View> View::hitTest(Point p)
{
    // Uses model alpha with a small threshold: a nearly invisible view, and all its subviews, take
    // no touches.
    if (m_hidden || !m_userInteractionEnabled || m_alpha <= 0.01)
        return nullptr;
    // A subview sticking out of this view's bounds cannot be hit there, because the parent rejects
    // the point first.
    if (!pointInside(p))
        return nullptr;
    // The last subview is drawn last, so it is tried first. Each point is mapped into the child's
    // coordinates through the inverse of its local-to-parent.
    auto children = m_subviews;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& child = *it;
        Point inChild = child->localToParent().inverted().apply(p);
        if (auto hit = child->hitTest(inChild))
            return hit;
    }
    return sharedView();
}

Responder* View::nextResponder() const
{
    // The view controller comes before the superview in the responder chain.
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

bool View::endEditing(bool force)
{
    Window* w = window();
    if (!w)
        return true;
    auto responder = w->firstResponder();
    auto view = std::dynamic_pointer_cast<View>(responder);
    // Nothing to end when there is no window or the first responder lies outside this subtree;
    // that counts as success.
    if (!view || !view->isDescendantOfView(this))
        return true;
    if (view->resignFirstResponder())
        return true;
    // When the responder refuses to resign, force clears it directly on the window.
    if (force) {
        w->setFirstResponderInternal(nullptr);
        return true;
    }
    return false;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time, so it is first taken off the one holding it.
    if (recognizer->m_view && recognizer->m_view != this)
        recognizer->m_view->removeGestureRecognizer(recognizer.get());
    recognizer->m_view = this;
    // Adding the same recognizer twice keeps one entry.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) == m_gestureRecognizers.end())
        m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    (*it)->m_view = nullptr;
    m_gestureRecognizers.erase(it);
}

// --- Animations ---

void View::animateWithDuration(double duration, double delay, ViewAnimationOptions options, std::function<void()> animations, std::function<void(bool)> completion)
{
    // The completion always runs later from the main run loop with true, never inside this call.
    auto post = [&completion] {
        if (completion)
            RunLoop::main().post([completion] { completion(true); });
    };
    // With no duration and no delay the stack is set aside, so every setter in the block sees no
    // context, applies at once and drops any running track, even inside an outer animation block.
    if (duration <= 0 && delay <= 0) {
        // Nothing to show on the way: the changes take effect at once, outside any
        // enclosing block's animation too.
        auto saved = std::move(contexts());
        contexts().clear();
        if (animations)
            animations();
        contexts() = std::move(saved);
        post();
        return;
    }
    auto group = std::make_shared<Animator::Group>();
    // Negative delay or duration count as zero; times are in microseconds on the Animator's clock.
    group->begin = Animator::nowMicros() + seconds(std::max(0.0, delay)).count();
    group->end = group->begin + seconds(std::max(0.0, duration)).count();
    group->timing = options.timingFunction();
    group->completion = completion;
    AnimationContext context { group };
    contexts().push_back(&context);
    if (animations)
        animations();
    contexts().pop_back();
    // A block that changed nothing animatable still completes, posted as finished.
    if (context.recorded)
        Animator::shared().addGroup(group);
    else
        post();
}

void View::animateWithDuration(double duration, std::function<void()> animations, std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, {}, std::move(animations), std::move(completion));
}

bool View::animatableChange(const std::string& key, std::vector<double> from, std::vector<double> to)
{
    // Outside a block the old track is removed, so the presentation value jumps to the model
    // value.
    if (contexts().empty()) {
        m_tracks.erase(key);
        return false;
    }
    AnimationContext* context = contexts().back();
    // Starts from what is shown, not the old model value, so retargeting mid-flight is smooth:
    // alpha at 0.5 of a 0→1 fade, retargeted to 0, runs 0.5→0.
    auto shown = presentationValue(key);
    Track track { shown ? *shown : std::move(from), std::move(to), context->group };
    // Replaces any earlier track for the key, so the newest block owns the property.
    m_tracks[key] = std::move(track);
    context->recorded = true;
    Animator::shared().viewDidStartAnimating(this);
    return true;
}

std::optional<std::vector<double>> View::presentationValue(const std::string& key) const
{
    auto it = m_tracks.find(key);
    if (it == m_tracks.end())
        return std::nullopt;
    const Track& track = it->second;
    std::int64_t now = Animator::nowMicros();
    // Past the group's end the final value is shown even before the animator removes the track.
    if (now >= track.group->end)
        return track.to;
    return interpolate(key, track.from, track.to, track.group->progressAt(now));
}

void View::removeAllAnimations()
{
    // Moved out first, so cancelling groups cannot alter the map being walked.
    auto tracks = std::move(m_tracks);
    m_tracks.clear();
    for (auto& [key, track] : tracks)
        Animator::shared().cancelGroup(track.group);
    m_layer.removeAllAnimations();
}

Point View::presentationCenter() const
{
    Point center = m_center;
    if (auto v = presentationValue("center"); v && v->size() == 2)
        center = { (*v)[0], (*v)[1] };
    // A layer position animation takes precedence over the view's centre track.
    if (auto v = m_layer.presentationValue("position"); v && v->size() == 2)
        center = { (*v)[0], (*v)[1] };
    return center;
}

Rect View::presentationBounds() const
{
    if (auto v = presentationValue("bounds"); v && v->size() == 4)
        return { (*v)[0], (*v)[1], (*v)[2], (*v)[3] };
    return m_bounds;
}

AffineTransform View::presentationTransform() const
{
    // The view's transform track replaces all five parts; layer key paths then override single
    // parts, and "transform.rotation.z" wins over "transform.rotation" because it is read later.
    std::vector<double> parts = decompose(m_transform);
    bool changed = false;
    if (auto v = presentationValue("transform"); v && v->size() == 5) {
        parts = *v;
        changed = true;
    }
    auto layerValue = [&](const char* keyPath) { return m_layer.presentationValue(keyPath); };
    if (auto v = layerValue("transform.scale"); v && !v->empty()) {
        parts[0] = parts[1] = (*v)[0];
        changed = true;
    }
    if (auto v = layerValue("transform.scale.x"); v && !v->empty()) {
        parts[0] = (*v)[0];
        changed = true;
    }
    if (auto v = layerValue("transform.scale.y"); v && !v->empty()) {
        parts[1] = (*v)[0];
        changed = true;
    }
    for (const char* keyPath : { "transform.rotation", "transform.rotation.z" })
        if (auto v = layerValue(keyPath); v && !v->empty()) {
            parts[2] = (*v)[0];
            changed = true;
        }
    // With nothing animating the model transform is returned unchanged, avoiding rounding from
    // decompose and compose.
    return changed ? compose(parts) : m_transform;
}

double View::presentationAlpha() const
{
    double alpha = m_alpha;
    if (auto v = presentationValue("alpha"); v && !v->empty())
        alpha = (*v)[0];
    // Layer opacity takes precedence over the view's alpha track.
    if (auto v = m_layer.presentationValue("opacity"); v && !v->empty())
        alpha = (*v)[0];
    return alpha;
}

Color View::presentationBackgroundColor() const
{
    if (auto v = presentationValue("backgroundColor"); v && v->size() == 4)
        return { (*v)[0], (*v)[1], (*v)[2], (*v)[3] };
    return m_backgroundColor;
}

Rect View::presentationFrame() const
{
    Rect bounds = presentationBounds();
    Point center = presentationCenter();
    // The same mapping as localToParent but with presentation values, giving the box on screen
    // now.
    AffineTransform t = AffineTransform::translation(-bounds.midX(), -bounds.midY()).concat(presentationTransform()).concat(AffineTransform::translation(center.x, center.y));
    return t.apply(bounds);
}

void View::finishDueAnimations(std::int64_t now, std::vector<std::function<void()>>& calls)
{
    // Tracks whose group has ended are dropped; the layer's finished animations add their
    // callbacks to `calls`.
    std::erase_if(m_tracks, [now](const auto& entry) { return entry.second.group->end <= now; });
    m_layer.finishDue(now, calls);
}

std::int64_t View::nextAnimationEvent() const
{
    // Negative means no event. With the layer at -1 and tracks ending at 500 and 300, the result
    // is 300.
    std::int64_t next = m_layer.nextEventTime();
    for (const auto& [key, track] : m_tracks)
        if (next < 0 || track.group->end < next)
            next = track.group->end;
    return next;
}

bool View::hasRunningAnimations() const
{
    return !m_tracks.empty() || m_layer.hasRunningAnimations();
}

std::string View::debugDescription() const
{
    // The dynamic type's name, the tag only when nonzero, then the model frame.
    std::string text = demangle(typeid(*this).name());
    if (m_tag)
        text += " tag=" + std::to_string(m_tag);
    text += " " + frame().description();
    return text;
}

}
