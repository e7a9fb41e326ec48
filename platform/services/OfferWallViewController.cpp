/*
 * Builds the wall screen and presents and dismisses it. show finds a presenter and presents a new
 * wall, storing gone only if the presentation took. gone then fires once: from viewDidDisappear
 * when the wall is off every presenter, or from the destructor if the wall is released first.
 * close posts its callback in every case.
 */
#include "platform/services/OfferWallViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"

#include <utility>

namespace platform {

OfferWallViewController::OfferWallViewController(std::string wallName, std::function<void()> closeTapped)
    : m_wallName(std::move(wallName))
    , m_closeTapped(std::move(closeTapped))
{
    setTitle(m_wallName);
}

// The post keeps the callback alive past this object. m_gone is still set here only if
// viewDidDisappear never took it.
OfferWallViewController::~OfferWallViewController()
{
    // Let go with a presenter that went without taking its screens off first.
    if (m_gone)
        RunLoop::main().post(std::move(m_gone));
}

void OfferWallViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // The wall also disappears under a screen it presents; only off the window is it
    // gone. The presenting link is cut after the disappearance calls on some ways out.
    RunLoop::main().post([weak = weakThis<OfferWallViewController>()] {
        // If the wall was released before this runs, the weak handle yields null. The destructor
        // has then posted gone instead.
        auto self = weak.lock();
        // A wall that is still presented only disappeared beneath a screen it presents. An empty
        // m_gone means the wall was refused or already reported.
        if (!self || self->presentingViewController() || !self->m_gone)
            return;
        // Taking the callback out before calling it makes gone run at most once.
        std::exchange(self->m_gone, nullptr)();
    });
}

void OfferWallViewController::viewDidLoad()
{
    auto root = view();
    double width = root->bounds().width();
    root->setBackgroundColor(Color::gray(0.95));

    // The network's own bar, not the app's: its look is the network's.
    auto bar = std::make_shared<View>(Rect { 0, 0, width, NavigationBar::height });
    bar->setBackgroundColor(Color::white());
    auto rule = std::make_shared<View>(Rect { 0, NavigationBar::height - 0.5, width, 0.5 });
    rule->setBackgroundColor(Color::gray(0.8));
    bar->addSubview(rule);
    double barTop = NavigationBar::statusBarHeight;
    double barHeight = NavigationBar::height - barTop;
    // The 70-point inset on each side clears the 64-point close button at the left and keeps the
    // title centred on the full width.
    auto title = std::make_shared<Label>(Rect { 70, barTop, width - 140, barHeight });
    title->setText(m_wallName);
    title->setFont(Font::boldSystemFont(17));
    title->setTextColor(Color::gray(0.1));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    m_closeButton = std::make_shared<Button>(ButtonType::Custom, Rect { 0, barTop, 64, barHeight });
    m_closeButton->setTitle(std::string(closeTitle));
    m_closeButton->setTitleColor(Color::systemBlue());
    m_closeButton->setFont(Font::systemFont(16));
    m_closeButton->addTarget([weak = weakThis<OfferWallViewController>()](Control&) {
        auto self = weak.lock();
        if (self && self->m_closeTapped)
            self->m_closeTapped();
    }, ControlEvent::TouchUpInside);
    bar->addSubview(m_closeButton);
    root->addSubview(bar);

    auto empty = std::make_shared<Label>(Rect { 0, NavigationBar::height + 60, width, 20 });
    empty->setText("暂无可做的任务，请稍后再来");
    empty->setFont(Font::systemFont(14));
    empty->setTextColor(Color::gray(0.5));
    empty->setTextAlignment(TextAlignment::Center);
    root->addSubview(empty);
}

std::shared_ptr<OfferWallViewController> OfferWallViewController::show(std::string wallName, std::shared_ptr<ViewController> presenter, std::function<void()> closeTapped, std::function<void()> shown, std::function<void()> gone)
{
    if (!presenter) {
        auto window = Application::shared().keyWindow();
        presenter = window ? window->rootViewController() : nullptr;
        // Climbs to the topmost presented screen, because a screen that already presents one
        // refuses another.
        while (presenter && presenter->presentedViewController())
            presenter = presenter->presentedViewController();
    }
    if (!presenter)
        return nullptr;
    auto wall = std::make_shared<OfferWallViewController>(std::move(wallName), std::move(closeTapped));
    presenter->presentViewController(wall, true, std::move(shown));
    // A refused presentation leaves no presenting link, which is how refusal is detected. gone is
    // not stored in that case, so a refused wall reports nothing.
    if (!wall->presentingViewController())
        return nullptr; // refused: the presenter is not on screen or already covered
    wall->m_gone = std::move(gone);
    return wall;
}

void OfferWallViewController::close(const std::weak_ptr<OfferWallViewController>& wall, std::function<void()> closed)
{
    auto after = [closed = std::move(closed)] {
        RunLoop::main().post([closed] {
            if (closed)
                closed();
        });
    };
    auto shown = wall.lock();
    // closed is still posted when no wall is up, so a caller always hears back.
    if (!shown || !shown->presentingViewController()) {
        after();
        return;
    }
    shown->dismissViewController(true, after);
}

}
