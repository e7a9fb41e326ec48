/*
 * Holds a list of child screens and shows one at a time in a container view beneath a shared tab
 * bar. Taps on the bar go to setSelectedIndex. That method and setViewControllers both note the
 * outgoing and incoming child, wrap the swap in begin and end appearance transitions when this
 * controller is visible, install the new child's view, sync the bar's highlighted item and decide
 * whether the bar is hidden. The root view's layout handler resizes the container, the bar and the
 * selected child's view. m_selected may point past the list, in which case nothing is selected.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/LayoutView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

TabBarController::TabBarController()
    : m_tabBar(std::make_shared<TabBar>())
{
    // Taps take the same path as a programmatic selection, so tapping the current tab is ignored.
    m_tabBar->setSelectionHandler([this](std::size_t index) { setSelectedIndex(index); });
}

TabBarController::~TabBarController()
{
    // The tab bar may outlive this controller; it must not call back or read items.
    m_tabBar->setSelectionHandler(nullptr);
    // The items point into the children's tabBarItem objects, so they are dropped before the
    // children can go away.
    m_tabBar->setItems({});
    // Only a loaded root carries a handler that captures this. Checking first avoids loading the
    // view just to tear it down.
    if (isViewLoaded())
        if (auto root = std::dynamic_pointer_cast<LayoutView>(view()))
            root->setLayoutHandler(nullptr);
    for (auto& child : m_children)
        if (child->parentViewController() == this)
            child->setParentViewController(nullptr);
}

void TabBarController::loadView()
{
    // The container and the bar are siblings added in this order, so the bar draws over the bottom
    // of the selected child's view.
    auto root = std::make_shared<LayoutView>(Screen::mainBounds());
    m_container = std::make_shared<View>(root->bounds());
    root->addSubview(m_container);
    root->addSubview(m_tabBar);
    root->setLayoutHandler([this] {
        Rect b = view()->bounds();
        m_container->setFrame(b);
        // For a 320 by 568 root and a bar height of 49, the bar's frame is 0, 519, 320, 49.
        m_tabBar->setFrame({ 0, b.height() - TabBar::height, b.width(), TabBar::height });
        // An unloaded child is skipped, so layout never forces a child's view to load.
        if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
            selected->view()->setFrame(m_container->bounds());
    });
    setView(root);
    // A selection made before the view existed was not installed then, so it is installed now.
    installSelected();
}

std::vector<ViewController*> TabBarController::appearanceChildren() const
{
    if (auto selected = selectedViewController())
        return { selected.get() };
    return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    // An out-of-range index, including any index into an empty list, gives nullptr.
    return m_selected < m_children.size() ? m_children[m_selected] : nullptr;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool)
{
    // Keeps a reference for the rest of the call, since the child callbacks below may release the
    // last outside one.
    auto protector = sharedController();
    auto from = selectedViewController();
    bool visible = isVisible();
    // Children that are also in the new list keep their parent link.
    for (const auto& old : m_children)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end() && old->parentViewController() == this)
            old->setParentViewController(nullptr);
    m_children = std::move(controllers);
    std::vector<TabBarItem*> items;
    for (const auto& child : m_children) {
        child->setParentViewController(this);
        items.push_back(&child->tabBarItem());
    }
    m_tabBar->setItems(items);
    // A still-valid index is kept even if it now names a different controller; otherwise selection
    // falls back to the first tab.
    if (m_selected >= m_children.size())
        m_selected = 0;
    auto to = selectedViewController();
    // Transitions are sent only when the shown child changes. For example, replacing A, B with A,
    // C while A is selected sends none.
    if (visible && from != to) {
        if (from)
            from->beginAppearanceTransition(false, false);
        if (to)
            to->beginAppearanceTransition(true, false);
    }
    // The view is swapped between begin and end, so children see will-appear before installation
    // and did-appear after it.
    installSelected();
    m_tabBar->setSelectedIndex(m_selected);
    updateTabBarVisibility();
    if (visible && from != to) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= m_children.size() || index == m_selected)
        return;
    auto protector = sharedController();
    auto from = selectedViewController();
    m_selected = index;
    auto to = selectedViewController();
    to->view(); // loaded before any screen hears of the change
    bool visible = isVisible();
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    installSelected();
    m_tabBar->setSelectedIndex(m_selected);
    updateTabBarVisibility();
    if (visible) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const ViewController* controller)
{
    // Matches by identity; a controller that is not a child leaves the selection unchanged.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == controller)
            setSelectedIndex(i);
}

void TabBarController::installSelected()
{
    // Before loadView there is no container; loadView calls this again once it exists.
    if (isViewLoaded() && m_container)
        showChildViewIn(*m_container, selectedViewController());
}

void TabBarController::updateTabBarVisibility()
{
    bool hide = false;
    // Only a navigation stack can hide the bar. Its root at index 0 is skipped, and any screen
    // above it that asks to hide the bottom bar hides it.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i]->hidesBottomBarWhenPushed())
                hide = true;
    }
    m_tabBar->setHidden(hide);
}

}
