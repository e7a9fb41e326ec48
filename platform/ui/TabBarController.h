#pragma once

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace platform {

// Screens side by side behind a tab bar; the selected one's view fills the controller's
// view and the tab bar lies over its bottom 49 points. Tapping an item selects it.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_children; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>>, bool animated = false);
    std::size_t selectedIndex() const { return m_selected; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController*);

    TabBar& tabBar() { return *m_tabBar; }
    // Hides the tab bar when the selected stack says so (a screen above its root asks to
    // hide the bottom bar).
    void updateTabBarVisibility();

    void loadView() override;

protected:
    std::vector<ViewController*> appearanceChildren() const override;

private:
    void installSelected();
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::size_t m_selected { 0 };
    std::shared_ptr<TabBar> m_tabBar;
    std::shared_ptr<View> m_container;
};

}
