/*
 * The screens of the points mall, either pushed onto a stack or presented with a dismiss item.
 * Every screen listens for autologin visits. Only one pushed screen, the first to load, takes the
 * held stack and observes the command notifications, so each command acts once on that stack. Each
 * presented screen observes the commands itself and acts on its own stack while the presented
 * count is above zero. A pending address in m_needRefreshUrl is loaded in viewDidAppear. The user
 * agent carries the suffix only while a screen is shown.
 */
#include "rewards/CreditWebViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "rewards/CreditWebView.h"

#include <utility>
#include <vector>

using namespace platform;

namespace {

// The stack of the first mall screen. Held weakly: a stack that has gone (a new shell
// after logging in again) must not keep answering for the next mall screen.
std::weak_ptr<NavigationController>& creditWebHeldNavigation()
{
    static std::weak_ptr<NavigationController> held;
    return held;
}

// The presented mall screens alive now. The flag of the presented form is set while any
// lives: once the last one has gone, a mall pushed onto a stack answers its commands
// again.
int& creditWebPresentedScreens()
{
    static int alive = 0;
    return alive;
}

std::optional<std::string> creditWebAddress(const Notification& note)
{
    // Gives no address unless userInfo is an object whose "url" entry is a string.
    if (!note.userInfo.is_object())
        return std::nullopt;
    auto it = note.userInfo.find("url");
    if (it == note.userInfo.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void creditWebRegisterUserAgent(const std::string& agent)
{
    UserDefaults::standard().registerDefaults(Value { { "UserAgent", agent } });
}

}

CreditWebViewController::CreditWebViewController(std::string url)
    : m_request(URLRequest::requestWithURL(std::move(url)))
{
}

CreditWebViewController::CreditWebViewController(URLRequest request)
    : m_request(std::move(request))
{
}

std::shared_ptr<CreditWebViewController> CreditWebViewController::initWithUrlByPresent(std::string url)
{
    auto screen = std::make_shared<CreditWebViewController>(std::move(url));
    // The item holds the screen weakly, so it never keeps the screen alive.
    screen->m_dismissItem = std::make_shared<BarButtonItem>("返回", BarButtonItemStyle::Done, [weak = screen->weakThis<CreditWebViewController>()] {
        if (auto self = weak.lock())
            self->dismiss();
    });
    screen->navigationItem().setLeftBarButtonItem(screen->m_dismissItem);
    // The count goes up before the view loads, so viewDidLoad sees the presented form and leaves
    // the held stack alone.
    ++creditWebPresentedScreens();
    screen->observeCommands();
    return screen;
}

CreditWebViewController::~CreditWebViewController()
{
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(static_cast<const ViewController*>(this)));
    // Only presented screens have m_dismissItem, so only they lower the count.
    if (m_dismissItem)
        --creditWebPresentedScreens();
    // While any presented screen lives, the held stack is left as it is.
    if (isPresented())
        return;
    // Once no mall screen is left on the held stack, the next one to load answers the
    // commands again.
    auto& held = creditWebHeldNavigation();
    auto navigation = held.lock();
    // The held stack is forgotten once it has gone or holds no mall screen.
    if (!navigation || !lowestMallScreen(*navigation))
        held.reset();
}

bool CreditWebViewController::isPresented()
{
    return creditWebPresentedScreens() > 0;
}

void CreditWebViewController::observe(const std::string& name, void (CreditWebViewController::*handler)(const Notification&))
{
    // The handler runs only if the screen still exists when the notification arrives.
    NotificationCenter::defaultCenter().addObserver(sharedController(), name, nullptr, [weak = weakThis<CreditWebViewController>(), handler](const Notification& note) {
        if (auto self = weak.lock())
            ((*self).*handler)(note);
    });
}

void CreditWebViewController::observeCommands()
{
    observe("dbnewopen", &CreditWebViewController::shouldNewOpen);
    observe("dbbackrefresh", &CreditWebViewController::shouldBackRefresh);
    observe("dbback", &CreditWebViewController::shouldBack);
    observe("dbbackroot", &CreditWebViewController::shouldBackRoot);
    observe("dbbackrootrefresh", &CreditWebViewController::shouldBackRootRefresh);
}

std::shared_ptr<NavigationController> CreditWebViewController::getNavCon()
{
    // In the pushed form, commands act on the held stack, whichever screen received them.
    if (!isPresented())
        return creditWebHeldNavigation().lock();
    auto* own = navigationController();
    return own ? own->sharedThis<NavigationController>() : nullptr;
}

std::shared_ptr<CreditWebViewController> CreditWebViewController::lowestMallScreen(const NavigationController& navigation)
{
    // The stack is scanned from the bottom, so the first match is the lowest mall screen.
    for (const auto& screen : navigation.viewControllers())
        if (auto mall = std::dynamic_pointer_cast<CreditWebViewController>(screen))
            return mall;
    return nullptr;
}

const std::string& CreditWebViewController::plainUserAgent()
{
    static std::optional<std::string> plain;
    // Read once by evaluating navigator.userAgent in a zero-size probe web view, then cached, even
    // if it is empty.
    if (!plain) {
        auto probe = std::make_shared<WebView>(Rect { 0, 0, 0, 0 });
        plain = probe->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    }
    return *plain;
}

void CreditWebViewController::viewDidLoad()
{
    auto& held = creditWebHeldNavigation();
    // A later pushed screen finds the stack already held and does not observe the commands, which
    // avoids handling each command twice.
    if (!held.lock() && !isPresented() && navigationController()) {
        held = navigationController()->weakThis<NavigationController>();
        observeCommands();
    }
    observe("duiba-autologin-visit", &CreditWebViewController::setRefreshCurrentUrl);

    BaseReturnViewController::viewDidLoad();
    // The dismiss item is set again after the base setup, so it is the left item shown.
    if (m_dismissItem)
        navigationItem().setLeftBarButtonItem(m_dismissItem);
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    // The web view keeps its own load decisions, and this screen receives its start, finish and
    // fail events.
    m_webView = CreditWebView::initWithFrameAndUrl({ 0, 64, W, H - 64 }, m_request.absoluteString());
    view()->addSubview(m_webView);
    m_webView->loadRequest(m_request);
    m_webView->setWebDelegate(sharedThis<CreditWebViewController>());

    setTitle("加载中");

    m_activity = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::White);
    m_activity->setFrame({ 0, 0, 10, 10 });
    m_activity->setCenter(view()->bounds().center());
    m_activity->setColor(Color::black());
    m_activity->setHidesWhenStopped(true);
    view()->addSubview(m_activity);
}

void CreditWebViewController::viewWillAppear(bool)
{
    // plainUserAgent is first read here, before any suffix is registered, so the cached value
    // stays the plain one.
    creditWebRegisterUserAgent(plainUserAgent() + userAgentSuffix);
}

void CreditWebViewController::viewWillDisappear(bool)
{
    creditWebRegisterUserAgent(plainUserAgent());
}

void CreditWebViewController::viewDidAppear(bool)
{
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();
    // The frame is reset under the bars each time the screen appears.
    m_webView->setFrame({ 0, 64, W, H - 64 });
    // A pending address is loaded once and then cleared.
    if (m_needRefreshUrl) {
        m_webView->loadRequest(URLRequest::requestWithURL(*m_needRefreshUrl));
        m_needRefreshUrl.reset();
    }
}

void CreditWebViewController::webViewDidStartLoad(WebView&)
{
    m_activity->startAnimating();
}

void CreditWebViewController::webViewDidFinishLoad(WebView& page)
{
    setTitle(page.stringByEvaluatingJavaScriptFromString("document.title"));
    // The page's share content reads "url|thumb|title|subtitle". "a|b|c|d" splits into four parts
    // and sets the share fields. "a|b|c" gives three parts and changes nothing.
    std::string share = page.stringByEvaluatingJavaScriptFromString("document.getElementById('duiba-share-url').getAttribute('content');");
    if (!share.empty()) {
        std::vector<std::string> parts;
        std::string::size_type start = 0;
        for (;;) {
            auto end = share.find('|', start);
            parts.push_back(share.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (parts.size() == 4) {
            m_shareUrl = parts[0];
            m_shareThumbnail = parts[1];
            m_shareTitle = parts[2];
            m_shareSubtitle = parts[3];
            if (!m_shareButton) {
                m_shareButton = std::make_shared<BarButtonItem>("分享", BarButtonItemStyle::Bordered, [weak = weakThis<CreditWebViewController>()] {
                    if (auto self = weak.lock())
                        self->onShareClick();
                });
            }
            // A right item that is already there is not replaced.
            if (!navigationItem().rightBarButtonItem())
                navigationItem().setRightBarButtonItem(m_shareButton);
        }
    } else if (m_shareButton && navigationItem().rightBarButtonItem() == m_shareButton) {
        navigationItem().setRightBarButtonItem(nullptr);
    }
    m_activity->stopAnimating();
}

void CreditWebViewController::webViewDidFailLoadWithError(WebView&, const WebViewError& error)
{
    Log::write("CreditWebViewController webView:didFailLoadWithError: " + std::to_string(error.code) + " " + error.description);
    // A load that a newer one cancelled is not over: the newer one goes on turning it.
    if (error.code != -999)
        m_activity->stopAnimating();
}

void CreditWebViewController::onShareClick()
{
    NotificationCenter::defaultCenter().post("duiba-share-click", this, Value {
        { "shareUrl", m_shareUrl },
        { "shareThumbnail", m_shareThumbnail },
        { "shareTitle", m_shareTitle },
        { "shareSubtitle", m_shareSubtitle },
    });
}

void CreditWebViewController::dismiss()
{
    if (auto* navigation = navigationController())
        navigation->dismissViewController(true);
}

void CreditWebViewController::refreshParentPage(const URLRequest& request)
{
    if (m_webView)
        m_webView->loadRequest(request);
}

void CreditWebViewController::shouldNewOpen(const Notification& note)
{
    auto navigation = getNavCon();
    auto address = creditWebAddress(note);
    // The command is ignored when there is no stack or no string address.
    if (!navigation || !address)
        return;
    if (auto top = navigation->topViewController())
        top->navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>("返回", BarButtonItemStyle::Bordered, BarButtonItem::Action {}));
    navigation->pushViewController(std::make_shared<CreditWebViewController>(URLRequest::requestWithURL(*address)), true);
}

void CreditWebViewController::shouldBackRefresh(const Notification& note)
{
    auto navigation = getNavCon();
    if (!navigation)
        return;
    const auto& stack = navigation->viewControllers();
    // The screen just below the top is the one that reappears after the pop. It takes the note's
    // address, if any, to load in viewDidAppear.
    if (stack.size() > 1) {
        if (auto below = std::dynamic_pointer_cast<CreditWebViewController>(stack[stack.size() - 2]))
            below->setNeedRefreshUrl(creditWebAddress(note));
    }
    navigation->popViewControllerAnimated(true);
}

void CreditWebViewController::shouldBack(const Notification&)
{
    if (auto navigation = getNavCon())
        navigation->popViewControllerAnimated(true);
}

void CreditWebViewController::backRoot(const Notification& note, bool refresh)
{
    auto navigation = getNavCon();
    if (!navigation)
        return;
    auto lowest = lowestMallScreen(*navigation);
    // With no mall screen on the stack, the command falls back to a single pop.
    if (!lowest) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    if (refresh)
        lowest->setNeedRefreshUrl(creditWebAddress(note));
    navigation->popToViewController(lowest.get(), true);
}

void CreditWebViewController::shouldBackRoot(const Notification& note)
{
    backRoot(note, false);
}

void CreditWebViewController::shouldBackRootRefresh(const Notification& note)
{
    backRoot(note, true);
}

void CreditWebViewController::setRefreshCurrentUrl(const Notification& note)
{
    if (!m_webView)
        return;
    auto it = note.userInfo.is_object() ? note.userInfo.find("webView") : note.userInfo.end();
    // A visit from this screen's own web view is ignored.
    if (it != note.userInfo.end() && *it == CreditWebView::handle(m_webView.get()))
        return;
    // A page not loaded yet has nothing to load again.
    const std::string& current = m_webView->request().absoluteString();
    // The current page is loaded again the next time this screen appears.
    if (!current.empty())
        m_needRefreshUrl = current;
}
