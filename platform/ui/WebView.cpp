/*
 * Loads HTML pages, either inline or over HTTP, parses them off the main thread and shows them as
 * lazily laid-out text in a scroll view, keeping a back list of visited entries. Every load starts
 * in startNavigation, which posts decide. decide consults the delegate, stamps the load with a new
 * m_generation, then calls parse for inline HTML or fetch for HTTP. arrived handles the HTTP
 * result: it sends redirects back through decide and text to parse, which builds the document on a
 * background queue and posts commit or fail. m_generation is the shared staleness check: each new
 * load, stopLoading and fail raise it, and every asynchronous step tests isCurrent before acting.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Charset.h"
#include "platform/net/ContentType.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Painter.h"
#include "platform/ui/WebViewScript.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

// This is the state one load carries through its asynchronous steps, shared by the callbacks
// through a shared_ptr.
struct WebView::Navigation {
    HistoryEntry entry;
    WebViewNavigationType type { WebViewNavigationType::Other };
    std::uint64_t generation { 0 }; // 0 until the load decision lets it start
    // Hops are counted against maximumRedirects in arrived.
    int redirects { 0 };
    // Fixed when the load is asked for: a user agent registered while it is on its way
    // is for the loads that follow.
    std::string userAgent;
};

namespace {

// 16 << 20 is 16,777,216 bytes, the largest reply the transfer accepts.
constexpr std::size_t maximumPageBytes = 16u << 20;
// One error serves both an oversized reply and a parse that yields no document.
const WebViewError tooLarge { -1103, "resource exceeds maximum size" };
constexpr std::chrono::milliseconds pageTimeout { 60'000 };

// A scheme is a letter followed by letters, digits, '+', '-' or '.' up to the first colon.
// "https:" passes; ":x", "1a:" and "a/b:c" do not.
bool hasScheme(const std::string& url)
{
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return std::isalpha(static_cast<unsigned char>(url[0])) != 0;
}

// The address a link with this href on the page at `base` goes to.
std::string resolveLink(const std::string& base, const std::string& href)
{
    // Absolute hrefs pass through unchanged, and so does any href when the base has no scheme.
    if (hasScheme(href) || base.empty() || !hasScheme(base))
        return href;
    std::size_t schemeEnd = base.find(':');
    if (href.rfind("//", 0) == 0)
        return base.substr(0, schemeEnd + 1) + href;
    std::size_t authorityStart = base.compare(schemeEnd, 3, "://") == 0 ? schemeEnd + 3 : schemeEnd + 1;
    std::size_t pathStart = base.find_first_of("/?#", authorityStart);
    std::string origin = base.substr(0, pathStart);
    std::string rest = pathStart == std::string::npos ? std::string() : base.substr(pathStart);
    std::string path = rest.substr(0, rest.find_first_of("?#"));
    if (href.empty())
        return base.substr(0, base.find('#'));
    if (href[0] == '#')
        return base.substr(0, base.find('#')) + href;
    if (href[0] == '?')
        return origin + path + href;
    if (href[0] == '/')
        return origin + href;
    std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    return origin + directory + href;
}

GumboArena::Budget& budgetForPages()
{
    // A single function-local static, made on first use, serves every web view, so setParseBudget
    // affects all later parses.
    static GumboArena::Budget budget = HtmlDocument::defaultBudget();
    return budget;
}

bool looksLikeText(const std::string& mediaType)
{
    // A missing media type counts as text. Anything other than text or XHTML commits as an empty
    // document.
    return mediaType.empty() || mediaType.rfind("text/", 0) == 0 || mediaType == "application/xhtml+xml";
}

}

WebView::WebView()
{
    setBackgroundColor(Color::white());
}

WebView::WebView(const Rect& frame)
    : ScrollView(frame)
{
    setBackgroundColor(Color::white());
}

WebView::~WebView()
{
    // Both pending pieces of work are stopped. Their callbacks hold only weak pointers to the
    // view.
    m_download.cancel();
    cancelParse();
}

GumboArena::Budget WebView::parseBudget()
{
    return budgetForPages();
}

void WebView::setParseBudget(const GumboArena::Budget& budget)
{
    budgetForPages() = budget;
}

std::string WebView::defaultUserAgent()
{
    return "Mozilla/5.0 (iPhone; CPU iPhone OS 7_0 like Mac OS X) AppleWebKit/537.51.1 (KHTML, like Gecko) Mobile/11A465";
}

std::string WebView::userAgent()
{
    // An absent or empty registered value falls back to the default.
    auto registered = Values::stringValue(UserDefaults::standard().objectForKey("UserAgent"));
    return registered && !registered->empty() ? *registered : defaultUserAgent();
}

void WebView::loadRequest(const URLRequest& request)
{
    startNavigation({ request, nullptr, {} }, WebViewNavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    // An empty base becomes "about:blank", so the page gets a non-empty URL and commit later keeps
    // it in the back list.
    startNavigation({ URLRequest { baseURL.empty() ? "about:blank" : baseURL }, std::make_shared<const std::string>(html), {} }, WebViewNavigationType::Other);
}

void WebView::followLink(const std::string& href)
{
    startNavigation({ URLRequest { resolveLink(m_current.request.url, href) }, nullptr, {} }, WebViewNavigationType::LinkClicked);
}

void WebView::goBack()
{
    if (!canGoBack())
        return;
    // The entry is popped only when its load commits, so a refused or failed back load leaves the
    // list unchanged.
    startNavigation(m_backList.back(), WebViewNavigationType::BackForward);
}

void WebView::stopLoading()
{
    m_download.cancel();
    cancelParse();
    // Raising the generation drops any result still in flight. Unlike a replaced load, the
    // delegate is not told.
    ++m_generation;
    m_loading = false;
}

void WebView::startNavigation(HistoryEntry entry, WebViewNavigationType type)
{
    auto navigation = std::make_shared<Navigation>();
    navigation->entry = std::move(entry);
    navigation->type = type;
    navigation->userAgent = userAgent();
    // The pending decision holds a weak pointer, so it does not keep the view alive.
    auto weak = weakThis<WebView>();
    // The caller sets up its delegate after asking for the load; the decision waits
    // for the run loop.
    RunLoop::main().post([weak, navigation] {
        if (auto self = weak.lock())
            self->decide(navigation);
    });
}

bool WebView::isCurrent(const Navigation& navigation) const
{
    // An unstarted navigation is never current. A started one stays current until anything raises
    // m_generation.
    return navigation.generation != 0 && navigation.generation == m_generation;
}

void WebView::decide(const std::shared_ptr<Navigation>& navigation)
{
    auto protector = sharedView();
    // A navigation that already has a generation comes back from arrived as a redirect. The
    // delegate sees such redirects as Other.
    bool redirect = navigation->generation != 0;
    if (redirect && !isCurrent(*navigation))
        return;
    auto delegate = m_delegate.lock();
    if (delegate && !delegate->webViewShouldStartLoadWithRequestNavigationType(*this, navigation->entry.request, redirect ? WebViewNavigationType::Other : navigation->type)) {
        // A refused page leaves the page on show and any load under way alone; a
        // refused redirect ends its load.
        if (redirect && isCurrent(*navigation))
            fail(*navigation, { 102, "Frame load interrupted" });
        return;
    }
    if (!redirect) {
        // A load still under way is reported to the delegate as cancelled before the new one
        // begins.
        if (m_loading) {
            m_loading = false;
            if (delegate)
                delegate->webViewDidFailLoadWithError(*this, { -999, "cancelled" });
        }
        m_download.cancel();
        cancelParse();
        navigation->generation = ++m_generation;
        m_loading = true;
        if (delegate)
            delegate->webViewDidStartLoad(*this);
        if (!isCurrent(*navigation))
            return; // the delegate started another load or stopped this one
    }
    // Inline HTML, including that of a back entry made by loadHTMLString, skips the network.
    if (navigation->entry.html) {
        parse(navigation, navigation->entry.html);
        return;
    }
    fetch(navigation);
}

void WebView::fetch(const std::shared_ptr<Navigation>& navigation)
{
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = navigation->entry.request.url;
    transfer->get = true;
    // The transport does not follow redirects, so each hop comes back through arrived and decide.
    // There the delegate can refuse it and the hop limit applies.
    transfer->followRedirects = false;
    transfer->timeout = pageTimeout;
    transfer->maxReplyBytes = maximumPageBytes;
    transfer->headers = {
        "User-Agent: " + navigation->userAgent,
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
        "Accept-Language: " + HttpClient::acceptLanguageHeader(),
    };
    auto weak = weakThis<WebView>();
    // This call is paired with postAndEndExternalWork in the completion, which does nothing but
    // post the result to the main run loop.
    RunLoop::main().beginExternalWork();
    m_download = HttpTransport::shared().start(std::move(transfer), [weak, navigation](std::unique_ptr<HttpTransfer> done) {
        // The transfer is moved into a shared_ptr so that the posted lambda can capture it by
        // copy.
        std::shared_ptr<const HttpTransfer> result(std::move(done));
        RunLoop::main().postAndEndExternalWork([weak, navigation, result] {
            if (auto self = weak.lock())
                self->arrived(navigation, *result);
        });
    });
}

void WebView::arrived(const std::shared_ptr<Navigation>& navigation, const HttpTransfer& transfer)
{
    // Results for a load that was replaced, stopped or failed are dropped.
    if (!isCurrent(*navigation))
        return;
    switch (transfer.outcome) {
    case HttpTransfer::Outcome::Completed:
        break;
    case HttpTransfer::Outcome::TimedOut:
        fail(*navigation, { -1001, "The request timed out." });
        return;
    case HttpTransfer::Outcome::InvalidURL:
        fail(*navigation, { -1000, "unsupported URL" });
        return;
    case HttpTransfer::Outcome::TooLarge:
        fail(*navigation, tooLarge);
        return;
    case HttpTransfer::Outcome::Failed:
        fail(*navigation, { -1004, "Could not connect to the server." });
        return;
    case HttpTransfer::Outcome::Cancelled:
        fail(*navigation, { -999, "cancelled" });
        return;
    }
    // A 3xx reply without a redirect URL falls through and is shown as a page. The count is raised
    // before the test, so the hop after maximumRedirects fails.
    if (transfer.status >= 300 && transfer.status < 400 && !transfer.redirectURL.empty()) {
        if (++navigation->redirects > maximumRedirects) {
            fail(*navigation, { -1007, "too many HTTP redirects" });
            return;
        }
        // Only the URL carries over into the new request.
        navigation->entry.request = URLRequest { transfer.redirectURL };
        decide(navigation);
        return;
    }
    ContentType type = ContentType::parse(transfer.contentType);
    // A non-text reply blanks the page but still enters the history.
    if (!looksLikeText(type.mediaType)) {
        commit(*navigation, HtmlDocument());
        return;
    }
    // If conversion to UTF-8 fails, the raw bytes are parsed as they are.
    auto text = Charset::toUtf8(transfer.reply, type.charset);
    parse(navigation, std::make_shared<const std::string>(text ? std::move(*text) : transfer.reply));
}

void WebView::parse(const std::shared_ptr<Navigation>& navigation, std::shared_ptr<const std::string> html)
{
    cancelParse();
    auto cancel = std::make_shared<GumboArena::Cancel>();
    m_parseCancel = cancel;
    GumboArena::Budget budget = parseBudget();
    auto weak = weakThis<WebView>();
    // gumbo's time grows with the square of some pages' size: the main loop never waits
    // for it. A newer load, stopLoading and the view's going end the run where it is.
    BackgroundQueue::dispatch([weak, navigation, html = std::move(html), cancel, budget]() mutable {
        // The captured shared_ptr keeps the Cancel object alive for the worker even after
        // cancelParse drops m_parseCancel.
        budget.cancel = cancel.get();
        auto document = std::make_shared<std::optional<HtmlDocument>>(HtmlDocument::parse(*html, budget));
        RunLoop::main().post([weak, navigation, document] {
            auto self = weak.lock();
            if (!self || !self->isCurrent(*navigation))
                return;
            // The finished parse's token is released, so a later cancelParse has nothing to
            // signal.
            self->m_parseCancel.reset();
            if (*document)
                self->commit(*navigation, std::move(**document));
            else
                self->fail(*navigation, tooLarge);
        });
    });
}

void WebView::cancelParse()
{
    if (m_parseCancel)
        m_parseCancel->cancel();
    m_parseCancel.reset();
}

void WebView::commit(const Navigation& navigation, HtmlDocument document)
{
    auto protector = sharedView();
    // Going back pops the entry being returned to. Any other load pushes the outgoing page with
    // its scroll offset, unless no page was shown yet.
    if (navigation.type == WebViewNavigationType::BackForward) {
        if (!m_backList.empty())
            m_backList.pop_back();
    } else if (!m_current.request.url.empty()) {
        m_current.offset = contentOffset();
        m_backList.push_back(m_current);
    }
    m_current = navigation.entry;
    m_document = std::move(document);
    m_layout = PageLayout(m_document);
    m_loading = false;
    // A new page shows from its top, one gone back to where it was left: measured down
    // to there, so that it can be scrolled that far, and no further. The bounds still
    // stand where the old page was scrolled to until the offset moves.
    Point top = minimumContentOffset();
    // Going back to a saved y of 1200 in a 500-point-tall view lays out through 1700.
    double left = navigation.type == WebViewNavigationType::BackForward ? navigation.entry.offset.y : top.y;
    m_layout.setWidth(bounds().width());
    m_layout.layOutThrough(left + bounds().height());
    setContentSize({ bounds().width(), m_layout.height() });
    // The saved offset is clamped to the new scroll range: a saved 1200 with a maximum of 400
    // lands at 400.
    setContentOffset({ top.x, std::clamp(left, top.y, maximumContentOffset().y) });
    layOutShownPart();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->webViewDidFinishLoad(*this);
}

void WebView::fail(const Navigation&, WebViewError error)
{
    auto protector = sharedView();
    m_loading = false;
    // Raising the generation makes the rest of this load's steps discard their results.
    ++m_generation;
    if (auto delegate = m_delegate.lock())
        delegate->webViewDidFailLoadWithError(*this, error);
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const
{
    // The script runs against the current document with the user agent registered now, not the one
    // used to load the page.
    return WebViewScript::evaluate(script, m_document, userAgent());
}

const PageLayout& WebView::shownLayout() const
{
    // Layout extends only down to the bottom of the visible bounds, so scrolling further lays out
    // more.
    m_layout.setWidth(bounds().width());
    m_layout.layOutThrough(bounds().maxY());
    return m_layout;
}

void WebView::layOutShownPart()
{
    // This method runs on scrolling, layout and drawing, so the content size grows as the laid-out
    // part grows.
    setContentSize({ bounds().width(), shownLayout().height() });
}

void WebView::contentOffsetDidChange()
{
    layOutShownPart();
}

void WebView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layOutShownPart();
}

void WebView::draw(Painter& painter)
{
    layOutShownPart();
    Rect shown = bounds();
    // Only the pieces within the visible vertical range are drawn.
    for (const auto& piece : m_layout.piecesWithin(shown.minY(), shown.maxY()))
        painter.drawText(piece.text, m_layout.frame(piece), PageLayout::style(piece.kind));
}

std::vector<WebView::Link> WebView::links() const
{
    std::vector<Link> links;
    Rect shown = bounds();
    const PageLayout& layout = shownLayout();
    for (const auto& piece : layout.piecesWithin(shown.minY(), shown.maxY()))
        if (piece.kind == PageLayout::Kind::Link)
            links.push_back({ piece.text, piece.href, layout.frame(piece) });
    return links;
}

std::optional<std::string> WebView::linkAt(Point point) const
{
    if (!bounds().contains(point))
        return std::nullopt;
    const PageLayout::Piece* piece = shownLayout().pieceAt(point);
    if (!piece || piece->kind != PageLayout::Kind::Link)
        return std::nullopt;
    return piece->href;
}

void WebView::touchesBegan(const Touches& touches, const Event&)
{
    // The link under the first touch is remembered. A press off any link stores nothing.
    m_pressedLink = touches.empty() ? std::nullopt : linkAt(touches.front().locationInView(this));
}

void WebView::touchesEnded(const Touches& touches, const Event&)
{
    auto pressed = std::exchange(m_pressedLink, std::nullopt);
    // The link is followed only when the touch ends over the same href. std::exchange clears the
    // stored press in every case.
    if (pressed && !touches.empty() && linkAt(touches.front().locationInView(this)) == pressed)
        followLink(*pressed);
}

void WebView::touchesCancelled(const Touches&, const Event&)
{
    m_pressedLink.reset();
}

std::string WebView::debugDescription() const
{
    // The URL comes from the committed page, not from a load still under way.
    return View::debugDescription() + " url='" + m_current.request.url + "'" + (m_loading ? " loading" : "");
}

}
