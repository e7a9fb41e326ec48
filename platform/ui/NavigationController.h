#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace platform {

// A stack of screens with a navigation bar. Every screen's view fills the controller's
// view, under the bar. A screen popped off the stack is let go after its transition.
// Inside a tab bar controller, the tab bar hides while any screen above the root of
// the stack asks to hide the bottom bar.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>>, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }

    virtual void pushViewController(std::shared_ptr<ViewController>, bool animated);
    // nullptr when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController*, bool animated);

    NavigationBar& navigationBar() { return *m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The platform's edge swipe back: a pan from the left edge that pops the top screen.
    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer() const { return m_popGesture; }

    void loadView() override;

protected:
    std::vector<ViewController*> appearanceChildren() const override;

private:
    // Moves from the shown screen to the new top: appearance calls, views swapped, bar
    // and tab bar updated; `released` is held until the transition ends.
    void transition(const std::shared_ptr<ViewController>& from, std::vector<std::shared_ptr<ViewController>> released, bool animated);
    void installTop();
    void updateBar();
    void updateTabBar();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_container;
    std::shared_ptr<PanGestureRecognizer> m_popGesture;
    bool m_barHidden { false };
    NavigationItem* m_shownItem { nullptr };
};

}
