#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GestureRecognizer;
class Painter;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
};

// A rectangle on screen and the root of its subviews. Views are made with
// std::make_shared; a superview owns its subviews, and a subview knows its superview
// without owning it (the pointer is cleared when the superview lets it go or dies).
class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry (the model values; what is on screen during an animation is in the
    // presentation values below) ---
    // The frame is the bounding box of the bounds after the transform, around the centre.
    Rect frame() const;
    // Sets the centre and the size of the bounds; under a transform the rectangle is
    // taken as the untransformed frame.
    void setFrame(const Rect&);
    const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect&);
    Point center() const { return m_center; }
    void setCenter(Point);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform&);
    double alpha() const { return m_alpha; }
    void setAlpha(double);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // Clear by default.
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color&);
    // The tint of this view, inherited from the superview when not set.
    Color tintColor() const;
    void setTintColor(std::optional<Color>);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }

    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }
    double cornerRadius() const { return m_layer.cornerRadius(); }
    void setCornerRadius(double r) { m_layer.setCornerRadius(r); }
    bool clipsToBounds() const { return m_layer.masksToBounds(); }
    void setClipsToBounds(bool on) { m_layer.setMasksToBounds(on); }
    double borderWidth() const { return m_layer.borderWidth(); }
    void setBorderWidth(double w) { m_layer.setBorderWidth(w); }
    const Color& borderColor() const { return m_layer.borderColor(); }
    void setBorderColor(const Color& c) { m_layer.setBorderColor(c); }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant with the tag, depth first, subviews in order.
    std::shared_ptr<View> viewWithTag(int tag);

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    // A piece laid over the whole window that takes every touch (an alert, a sheet) takes
    // the keyboard too while it lies in the window: no key reaches what is beneath it
    // (see Window::keyResponder). Presented screens do so without the flag.
    bool takesKeyboard() const { return m_takesKeyboard; }
    void setTakesKeyboard(bool takes) { m_takesKeyboard = takes; }

    // --- Tree ---
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // The window at the root of this view's tree, if the tree is in one.
    Window* window() const;
    void addSubview(std::shared_ptr<View>);
    void insertSubview(std::shared_ptr<View>, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View>, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View>, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View*);
    void sendSubviewToBack(const View*);
    bool isDescendantOfView(const View*) const;
    // This view as a shared pointer (empty while it is still being constructed).
    std::shared_ptr<View> sharedView();
    // The view controller whose root view this is.
    ViewController* viewController() const { return m_viewController; }

    // Hooks for subclasses.
    virtual void didAddSubview(View*) { }
    virtual void willRemoveSubview(View*) { }
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }

    // --- Layout ---
    // Runs when the bounds change size and on layoutIfNeeded after setNeedsLayout.
    virtual void layoutSubviews() { }
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size) const { return m_bounds.size; }
    void sizeToFit();

    // --- Drawing ---
    // Draws this view's own content in its bounds' coordinates; the background, border
    // and subviews are drawn by drawTree.
    virtual void draw(Painter&) { }
    // Draws the view and its subviews as shown now (presentation values), with each
    // view's transform, alpha and clipping. Hidden views and views with alpha 0 draw
    // nothing. The painter's origin is the superview's coordinate system.
    void drawTree(Painter&);
    // Asks the host for a new frame; the tree is drawn whole, so this only marks.
    void setNeedsDisplay();

    // --- Coordinates ---
    Point convertPointToView(Point, const View* to) const;   // to nullptr: window
    Point convertPointFromView(Point, const View* from) const;
    Rect convertRectToView(const Rect&, const View* to) const;
    Rect convertRectFromView(const Rect&, const View* from) const;

    // --- Touches ---
    // The deepest visible, interaction-enabled view under the point (this view's
    // coordinates), front-most first; nullptr when this view does not take it.
    virtual std::shared_ptr<View> hitTest(Point);
    virtual bool pointInside(Point) const;
    Responder* nextResponder() const override;
    // Asks the first responder inside this view to resign (hides the keyboard).
    bool endEditing(bool force);

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer>);
    void removeGestureRecognizer(const GestureRecognizer*);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // --- View animations ---
    // Changes to frame, bounds, centre, transform, alpha and background colour made
    // inside `animations` go from their shown value to the new one over the duration,
    // after the delay, on the options' curve. The properties themselves take their new
    // values at once. Completion runs at the end (from the run loop) with finished true,
    // or false when the animations were removed first.
    static void animateWithDuration(double duration, double delay, ViewAnimationOptions, std::function<void()> animations, std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, std::function<void()> animations, std::function<void(bool finished)> completion = {});
    // Removes the view animations and layer animations of this view.
    void removeAllAnimations();

    // What is on screen now.
    Point presentationCenter() const;
    Rect presentationBounds() const;
    Rect presentationFrame() const;
    AffineTransform presentationTransform() const;
    double presentationAlpha() const;
    Color presentationBackgroundColor() const;

    // For subclasses with animatable properties of their own (a scroll view's content
    // offset): call from the setter with the old and new value. Inside an animation
    // block the change is animated and true is returned; outside, any running
    // animation of the property is dropped.
    bool animatableChange(const std::string& key, std::vector<double> from, std::vector<double> to);
    std::optional<std::vector<double>> presentationValue(const std::string& key) const;

    // --- Debugging and tests ---
    // The class name and what identifies this view ("Button tag=3 '登录'").
    virtual std::string debugDescription() const;

    // --- used by the animator ---
    void finishDueAnimations(std::int64_t now, std::vector<std::function<void()>>& calls);
    std::int64_t nextAnimationEvent() const;
    bool hasRunningAnimations() const;

protected:
    Window* responderWindow() const override { return window(); }

private:
    friend class ViewController;
    friend class Window;
    struct Track {
        std::vector<double> from;
        std::vector<double> to;
        std::shared_ptr<Animator::Group> group;
    };
    void setSuperview(View*);
    void notifyWindowChange(Window* oldWindow, Window* newWindow);
    void detachChild(View*);
    std::vector<double> currentValue(const std::string& key) const;
    AffineTransform localToParent() const; // model values

    View* m_superview { nullptr };
    ViewController* m_viewController { nullptr };
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    Rect m_bounds;
    Point m_center;
    AffineTransform m_transform;
    double m_alpha { 1 };
    bool m_hidden { false };
    bool m_opaque { true };
    Color m_backgroundColor = Color::clear();
    std::optional<Color> m_tintColor;
    ContentMode m_contentMode { ContentMode::ScaleToFill };
    int m_tag { 0 };
    bool m_userInteractionEnabled { true };
    bool m_takesKeyboard { false };
    bool m_needsLayout { true };
    Layer m_layer;
    std::map<std::string, Track> m_tracks;
};

// Finds views in a tree, depth first, subviews in order, the root included.
template<typename T>
std::vector<std::shared_ptr<T>> findViews(const std::shared_ptr<View>& root)
{
    std::vector<std::shared_ptr<T>> found;
    if (!root)
        return found;
    if (auto match = std::dynamic_pointer_cast<T>(root))
        found.push_back(match);
    for (const auto& child : root->subviews())
        for (auto& inner : findViews<T>(child))
            found.push_back(std::move(inner));
    return found;
}

template<typename T>
std::shared_ptr<T> findView(const std::shared_ptr<View>& root, const std::function<bool(const T&)>& match = {})
{
    for (auto& view : findViews<T>(root))
        if (!match || match(*view))
            return view;
    return nullptr;
}

}
