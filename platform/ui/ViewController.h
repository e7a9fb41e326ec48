#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class NavigationController;
class TabBarController;

// The orientations a screen allows, as a mask.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 0,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 1,
    InterfaceOrientationMaskLandscapeLeft = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskAllButUpsideDown = (1u << 0) | (1u << 2) | (1u << 3),
};

// A screen: it owns its root view, made on first access (loadView, then viewDidLoad),
// and hears when that view comes into sight and goes out of it. Containers (navigation
// and tab controllers, the window) give these calls in the platform's order:
//
//   push      top.willDisappear, new.willAppear, top.didDisappear, new.didAppear
//   pop       top.willDisappear, below.willAppear, top.didDisappear, below.didAppear
//   tab       old.willDisappear, new.willAppear, old.didDisappear, new.didAppear
//   new root  old.willDisappear, new.willAppear, old.didDisappear, new.didAppear
//   present   presenter.willDisappear, presented.willAppear, presenter.didDisappear, presented.didAppear
//   dismiss   presented.willDisappear, presenter.willAppear, presented.didDisappear, presenter.didAppear
//
// A container passes each call on to the child it shows, after its own. With an
// animated push or pop, the did-calls come on the next turn of the run loop; with an
// animated present or dismiss, when the slide has ended on the clock.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;

    // Loads the view on first access.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(m_view); }
    void setView(std::shared_ptr<View>);

    // Makes the root view: a plain view of the screen's size. Overrides set their own.
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }

    // Also the navigation item's title.
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return m_navigationItem; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    void setTabBarItem(TabBarItem item) { m_tabBarItem = std::move(item); }

    // --- Presented screens ---
    // Shows the screen over the whole window, above the app's screens (the overlays that
    // the window holds stay above it): it slides up from the bottom edge, or appears at
    // once. The screen at the root of this one's containers presents it and owns it
    // while it is shown; that root's view is hidden while it is covered. Nothing happens
    // when that root already presents a screen, is not in a window, or the screen is
    // shown elsewhere. Touches are not taken while a screen slides. The completion runs
    // after the did-calls.
    void presentViewController(std::shared_ptr<ViewController>, bool animated, std::function<void()> completion = {});
    // Takes away the screen that this one (or the root of its containers) presents, or
    // else the presented screen this one belongs to: it slides down off the window, or
    // goes at once, with whatever it presents itself. The screen is let go once the call
    // that dismissed it has returned.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // The screen presented by this one or the root of its containers, until its dismissal
    // has ended.
    std::shared_ptr<ViewController> presentedViewController() const;
    // The screen that presented this one or the root of its containers.
    ViewController* presentingViewController() const;
    static constexpr double presentationDuration = 0.35;

    // Orientations: every screen rotates to any but upside down unless it says otherwise.
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }
    // Kept for the screens that set it; screens here lay out below the bars themselves.
    bool automaticallyAdjustsScrollViewInsets() const { return m_automaticallyAdjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { m_automaticallyAdjustsScrollViewInsets = on; }

    ViewController* parentViewController() const { return m_parent; }
    // The nearest navigation / tab controller above this screen.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    std::shared_ptr<ViewController> sharedController();

    // The view's superview, else the parent controller.
    Responder* nextResponder() const override;

    // --- Appearance, driven by containers ---
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return m_appearance; }
    bool isVisible() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }
    // Starts coming into / going out of sight: the will-call, then the same for the
    // children in sight. Repeated calls in one direction do nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    // The matching did-call, then the children's.
    void endAppearanceTransition();

    virtual std::string debugDescription() const;

protected:
    // The children whose appearance follows this controller's (the one shown).
    virtual std::vector<ViewController*> appearanceChildren() const { return {}; }
    void setParentViewController(ViewController* parent) { m_parent = parent; }
    // Leaves the shown child's view alone in a container controller's area, filling it
    // (a child not loaded yet loads here); with no child shown the area is emptied.
    static void showChildViewIn(View& container, const std::shared_ptr<ViewController>& shown);
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

private:
    // The root of this screen's containers: where presentations are kept.
    ViewController* containerRoot();
    const ViewController* containerRoot() const;
    void dismissPresented(bool animated, std::function<void()> completion);
    // Takes the presented screens above this one off the window at once (a new window
    // root, a dismissal further down): disappearance calls, views removed, let go.
    void removePresentedAtOnce();

    std::shared_ptr<View> m_view;
    ViewController* m_parent { nullptr };
    std::string m_title;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBarWhenPushed { false };
    bool m_automaticallyAdjustsScrollViewInsets { true };
    bool m_loading { false };
    Appearance m_appearance { Appearance::Disappeared };
    bool m_transitionAnimated { false };
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting { nullptr };
    bool m_dismissing { false };
};

}
