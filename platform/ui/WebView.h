#pragma once

#include "platform/net/HttpCancelHandle.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/PageLayout.h"
#include "platform/ui/Painter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/URLRequest.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class WebView;
struct HttpTransfer;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Why a load failed. Codes follow the platform's URL loading: -999 cancelled by a newer
// load, -1000 bad URL, -1001 timed out, -1004 no connection, -1007 too many redirects,
// -1103 too large; 102 a redirect that the load decision refused.
struct WebViewError {
    int code { 0 };
    std::string description;
};

// Asked before every page load and redirect, told when loads start, finish and fail.
// Every operation has a default (load, do nothing). Held weakly; a web view may be its
// own delegate.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) { }
    virtual void webViewDidFinishLoad(WebView&) { }
    virtual void webViewDidFailLoadWithError(WebView&, const WebViewError&) { }
};

enum class DataDetectorTypes : std::uint32_t {
    None = 0,
    PhoneNumber = 1u << 0,
    Link = 1u << 1,
    Address = 1u << 2,
    CalendarEvent = 1u << 3,
    All = 0xFFFFFFFFu,
};

// A page from the web, fetched with GET through the app's HTTP transport (cookies shared
// with the app's own requests), parsed with a real HTML parser and shown as its text.
// Everything happens on the run loop after the call that asks for it: the load decision
// (for the page and for each redirect, which is followed here rather than by the
// transport), didStartLoad, then didFinishLoad or didFailLoadWithError. An HTTP error
// status still shows its page, as a browser does. A load carries the user agent
// registered under the user-defaults key "UserAgent" (else the platform's own) when it
// was asked for, by loadRequest, a followed link or goBack; its redirects carry the same.
//
// A page is parsed off the main loop within a budget (HtmlDocument::defaultBudget unless
// set otherwise); a page past it fails to load as one over the size cap does (-1103),
// and the page on show stays.
//
// Scripts are not run: stringByEvaluatingJavaScriptFromString answers the few
// read-only expressions of WebViewScript from the page on show.
//
// No browser engine lays the page out: the page's title stands in bold over its text,
// one block under the other, each link on a line of its own in the link colour
// (PageLayout). The view scrolls its page as any scroll view does, by drag and by the
// wheel; only the part that shows is measured, drawn and hit-tested, so a long page
// costs what a screenful of it costs. A new page shows from its top; going back shows
// the page where it was left. A tap on a link follows it, as followLink does.
class WebView : public ScrollView {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    void loadRequest(const URLRequest&);
    // Shows the HTML as the page at baseURL (about:blank when empty); it goes through
    // the load decision like any page.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    // Goes where a link on the page with this href would: resolved against the page on
    // show, asked of the delegate as a tapped link, then loaded.
    void followLink(const std::string& href);
    void stopLoading();
    bool isLoading() const { return m_loading; }
    bool canGoBack() const { return !m_backList.empty(); }
    void goBack();

    // The page on show (an empty address before the first one arrives).
    const URLRequest& request() const { return m_current.request; }
    const HtmlDocument& document() const { return m_document; }
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool on) { m_scalesPageToFit = on; }
    DataDetectorTypes dataDetectorTypes() const { return m_dataDetectorTypes; }
    void setDataDetectorTypes(DataDetectorTypes types) { m_dataDetectorTypes = types; }

    // The links as the page shows them now (those within the view's bounds): their text,
    // their href as written and where they are drawn, in this view's coordinates.
    struct Link {
        std::string text;
        std::string href;
        Rect frame;
    };
    std::vector<Link> links() const;
    static Color linkColor() { return Color::rgb(0, 102, 204); }

    // What a load asked for now is sent with.
    static std::string userAgent();
    static std::string defaultUserAgent();
    static constexpr int maximumRedirects = 10;
    // What parsing one page may cost, for every web view.
    static GumboArena::Budget parseBudget();
    static void setParseBudget(const GumboArena::Budget&);

    void draw(Painter&) override;
    std::string debugDescription() const override;
    void touchesBegan(const Touches&, const Event&) override;
    void touchesEnded(const Touches&, const Event&) override;
    void touchesCancelled(const Touches&, const Event&) override;

protected:
    void contentOffsetDidChange() override;
    void layoutSubviews() override;

private:
    // The page laid out at the view's width and measured through the bounds' bottom.
    const PageLayout& shownLayout() const;
    // The same, and the content size made to match it.
    void layOutShownPart();
    std::optional<std::string> linkAt(Point) const;
    struct Navigation;
    struct HistoryEntry {
        URLRequest request;
        std::shared_ptr<const std::string> html; // pages shown from a string
        Point offset; // where the page was scrolled to when it was left
    };
    void startNavigation(HistoryEntry, WebViewNavigationType);
    void decide(const std::shared_ptr<Navigation>&);
    void fetch(const std::shared_ptr<Navigation>&);
    void arrived(const std::shared_ptr<Navigation>&, const HttpTransfer&);
    void parse(const std::shared_ptr<Navigation>&, std::shared_ptr<const std::string> html);
    void cancelParse();
    void commit(const Navigation&, HtmlDocument);
    void fail(const Navigation&, WebViewError);
    bool isCurrent(const Navigation&) const;

    std::weak_ptr<WebViewDelegate> m_delegate;
    HistoryEntry m_current;
    HtmlDocument m_document;
    // Measured further by whatever looks further down, the const readers included.
    mutable PageLayout m_layout;
    std::vector<HistoryEntry> m_backList;
    bool m_loading { false };
    // The load under way; a newer load or stopLoading moves it on, so that late replies
    // of an older one are dropped.
    std::uint64_t m_generation { 0 };
    bool m_scalesPageToFit { false };
    DataDetectorTypes m_dataDetectorTypes { DataDetectorTypes::PhoneNumber };
    // The page's download under way: a newer load, stopLoading and the view's going
    // end it, so that a page no longer wanted stops arriving.
    HttpCancelHandle m_download;
    // Ends the parse under way, which then hands back nothing.
    std::shared_ptr<GumboArena::Cancel> m_parseCancel;
    // The link a touch began on.
    std::optional<std::string> m_pressedLink;
};

}
