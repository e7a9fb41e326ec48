#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <cxxabi.h>
#include <typeinfo>

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
}

std::shared_ptr<View> ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::mainBounds()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::showChildViewIn(View& container, const std::shared_ptr<ViewController>& shown)
{
    for (const auto& child : std::vector<std::shared_ptr<View>>(container.subviews()))
        if (!shown || !shown->isViewLoaded() || child != shown->view())
            child->removeFromSuperview();
    if (!shown)
        return;
    auto view = shown->view();
    view->setFrame(container.bounds());
    if (view->superview() != &container)
        container.addSubview(view);
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::loadView()
{
    setView(std::make_shared<View>(Screen::mainBounds()));
}

void ViewController::setTitle(std::string title)
{
    m_title = title;
    m_navigationItem.setTitle(std::move(title));
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* parent = m_parent; parent; parent = parent->m_parent)
        if (auto nav = dynamic_cast<NavigationController*>(parent))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* parent = m_parent; parent; parent = parent->m_parent)
        if (auto tab = dynamic_cast<TabBarController*>(parent))
            return tab;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::sharedController()
{
    return std::static_pointer_cast<ViewController>(weak_from_this().lock());
}

Responder* ViewController::nextResponder() const
{
    if (m_view && m_view->superview())
        return m_view->superview();
    return m_parent;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    auto protector = sharedController();
    if (appearing) {
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        view();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    auto protector = sharedController();
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

std::string ViewController::debugDescription() const
{
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*this).name();
    std::free(readable);
    if (auto at = name.rfind("::"); at != std::string::npos)
        name = name.substr(at + 2);
    return name + (m_title.empty() ? "" : " '" + m_title + "'");
}

}
