#include "platform/ui/HtmlNestingLimit.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How far below the innermost open element an end tag looks for its element; a page
// rarely leaves more than a few elements open inside the one it closes.
constexpr std::size_t endTagReach = 64;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others.
bool isVoid(std::string_view name)
{
    return isOneOf(name, { "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img", "input", "keygen", "link",
                             "meta", "param", "source", "track", "wbr" });
}

// Elements that the next of their kind (or their parent's end) closes, so that they do
// not pile up inside each other, and those the parser keeps only once.
bool closesByItself(std::string_view name)
{
    return isOneOf(name, { "a", "body", "button", "caption", "colgroup", "dd", "dt", "form", "head", "html", "li", "nobr", "optgroup", "option", "p",
                             "tbody", "td", "tfoot", "th", "thead", "tr" });
}

// Elements that an end tag of an element outside them cannot close.
bool boundsScope(std::string_view name)
{
    return isOneOf(name, { "annotation-xml", "applet", "caption", "desc", "foreignobject", "html", "marquee", "mi", "mn", "mo", "ms", "mtext", "object",
                             "table", "td", "template", "th", "title" });
}

// Elements that an end tag of a phrase element (span, b, ...) cannot close.
bool isSpecial(std::string_view name)
{
    return boundsScope(name)
        || isOneOf(name, { "address", "article", "aside", "blockquote", "center", "details", "dir", "div", "dl", "fieldset", "figcaption", "figure",
                             "footer", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "listing", "main", "menu", "nav", "noscript",
                             "ol", "pre", "section", "select", "summary", "ul" });
}

// HTML elements that, met inside svg or math, end it: they never close by "/>".
bool breaksOutOfForeignContent(std::string_view name)
{
    return isOneOf(name, { "b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em", "embed", "font", "h1", "h2", "h3",
                             "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing", "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small",
                             "span", "strike", "strong", "sub", "sup", "table", "tt", "u", "ul", "var" });
}

// Elements of svg and math whose content is HTML again.
bool holdsHtml(std::string_view name)
{
    return isOneOf(name, { "annotation-xml", "desc", "foreignobject", "mi", "mn", "mo", "ms", "mtext", "title" });
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(std::string_view name)
{
    return isOneOf(name, { "iframe", "noembed", "noframes", "plaintext", "script", "style", "textarea", "title", "xmp" });
}

class Scanner {
public:
    explicit Scanner(std::string_view html)
        : m_html(html)
    {
    }

    // The byte ranges to leave out, in order.
    std::vector<std::pair<std::size_t, std::size_t>> run()
    {
        const std::size_t n = m_html.size();
        std::size_t at = 0;
        while (at < n) {
            std::size_t open = m_html.find('<', at);
            if (open == std::string_view::npos || open + 1 >= n)
                break;
            at = markup(open);
        }
        return std::move(m_cuts);
    }

private:
    struct Open {
        std::string name;
        bool cut;
        bool foreignContent; // what it holds is svg or math, where "/>" closes an element
    };

    // Reads the markup that starts at '<' and gives where the text after it begins.
    std::size_t markup(std::size_t open)
    {
        char next = m_html[open + 1];
        if (m_html.compare(open, 4, "<!--") == 0)
            return commentEnd(open + 4);
        if (m_html.compare(open, 9, "<![CDATA[") == 0 && inForeignContent())
            return after(m_html.find("]]>", open + 9), 3);
        if (next == '!' || next == '?')
            return after(m_html.find('>', open + 2), 1);
        if (next == '/') {
            if (open + 2 < m_html.size() && isLetter(m_html[open + 2])) {
                std::size_t nameEnd = tagNameEnd(open + 2);
                std::size_t end = attributesEnd(nameEnd).first;
                endTag(lowercase(open + 2, nameEnd), open, end);
                return end;
            }
            return after(m_html.find('>', open + 2), 1);
        }
        if (!isLetter(next))
            return open + 1;
        std::size_t nameEnd = tagNameEnd(open + 1);
        auto [end, selfClosing] = attributesEnd(nameEnd);
        std::string name = lowercase(open + 1, nameEnd);
        // Inside svg or math a style or title holds elements like any other.
        if (holdsRawText(name) && !inForeignContent())
            return name == "plaintext" ? m_html.size() : rawTextEnd(name, end);
        startTag(std::move(name), selfClosing, open, end);
        return end;
    }

    bool inForeignContent() const { return !m_open.empty() && m_open.back().foreignContent; }

    void startTag(std::string name, bool selfClosing, std::size_t from, std::size_t to)
    {
        // An element of svg or math closes by "/>" (HTML ignores it) and, whatever its
        // name, may hold others.
        bool foreign = name == "svg" || name == "math" || (inForeignContent() && !breaksOutOfForeignContent(name));
        if (foreign ? selfClosing : isVoid(name) || closesByItself(name))
            return;
        bool foreignContent = foreign && !holdsHtml(name);
        bool cut = m_open.size() >= HtmlNestingLimit::maximumDepth;
        if (cut)
            m_cuts.emplace_back(from, to);
        m_open.push_back({ std::move(name), cut, foreignContent });
    }

    void endTag(const std::string& name, std::size_t from, std::size_t to)
    {
        if (!inForeignContent() && (isVoid(name) || closesByItself(name)))
            return;
        // Where the parser would ignore the end tag, it closes nothing here either: a
        // count that closed more than the parser does would let the page nest unseen.
        bool phrase = !isSpecial(name);
        std::size_t reach = std::min(m_open.size(), endTagReach);
        for (std::size_t i = 1; i <= reach; ++i) {
            const Open& element = m_open[m_open.size() - i];
            if (element.name == name) {
                // The end of an element whose start was left out must go too, or it
                // would close a kept element of the same name.
                if (element.cut)
                    m_cuts.emplace_back(from, to);
                m_open.resize(m_open.size() - i);
                return;
            }
            if (boundsScope(element.name) || (phrase && isSpecial(element.name)))
                return;
        }
    }

    std::size_t commentEnd(std::size_t from)
    {
        // "<!-->" and "<!--->" are whole (empty) comments.
        if (m_html.compare(from, 1, ">") == 0)
            return from + 1;
        if (m_html.compare(from, 2, "->") == 0)
            return from + 2;
        // "--!>" ends one too.
        std::size_t end = m_html.find("--", from);
        while (end != std::string_view::npos) {
            if (m_html.compare(end + 2, 1, ">") == 0)
                return end + 3;
            if (m_html.compare(end + 2, 2, "!>") == 0)
                return end + 4;
            end = m_html.find("--", end + 1);
        }
        return m_html.size();
    }

    // Where the text after a raw-text element's content begins: at its end tag, which
    // is then read as any other.
    std::size_t rawTextEnd(const std::string& name, std::size_t from)
    {
        for (std::size_t at = m_html.find("</", from); at != std::string_view::npos; at = m_html.find("</", at + 2)) {
            std::size_t nameEnd = at + 2 + name.size();
            if (nameEnd > m_html.size() || lowercase(at + 2, nameEnd) != name)
                continue;
            if (nameEnd == m_html.size() || isSpace(m_html[nameEnd]) || m_html[nameEnd] == '/' || m_html[nameEnd] == '>')
                return at;
        }
        return m_html.size();
    }

    std::size_t tagNameEnd(std::size_t from) const
    {
        std::size_t at = from;
        while (at < m_html.size() && !isSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>')
            ++at;
        return at;
    }

    // Reads a tag's attributes as the tokenizer does (quoted values may hold '>') and
    // gives where the tag ends and whether it ends with "/>".
    std::pair<std::size_t, bool> attributesEnd(std::size_t from) const
    {
        const std::size_t n = m_html.size();
        std::size_t at = from;
        bool selfClosing = false;
        while (at < n) {
            char c = m_html[at];
            if (c == '>')
                return { at + 1, selfClosing };
            selfClosing = c == '/';
            if (c == '/' || isSpace(c)) {
                ++at;
                continue;
            }
            // A name; its first character may be anything, '=' included.
            ++at;
            while (at < n && !isSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>' && m_html[at] != '=')
                ++at;
            while (at < n && isSpace(m_html[at]))
                ++at;
            if (at >= n || m_html[at] != '=')
                continue;
            ++at;
            while (at < n && isSpace(m_html[at]))
                ++at;
            if (at < n && (m_html[at] == '"' || m_html[at] == '\'')) {
                at = after(m_html.find(m_html[at], at + 1), 1);
                continue;
            }
            while (at < n && !isSpace(m_html[at]) && m_html[at] != '>')
                ++at;
        }
        return { n, false };
    }

    std::size_t after(std::size_t found, std::size_t length) const { return found == std::string_view::npos ? m_html.size() : found + length; }

    std::string lowercase(std::size_t from, std::size_t to) const
    {
        std::string name(m_html.substr(from, to - from));
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return name;
    }

    std::string_view m_html;
    std::vector<Open> m_open;
    std::vector<std::pair<std::size_t, std::size_t>> m_cuts;
};

}

std::optional<std::string> HtmlNestingLimit::flattened(std::string_view html)
{
    auto cuts = Scanner(html).run();
    if (cuts.empty())
        return std::nullopt;
    std::string kept;
    kept.reserve(html.size());
    std::size_t from = 0;
    for (const auto& [start, end] : cuts) {
        kept.append(html.substr(from, start - from));
        from = end;
    }
    kept.append(html.substr(from));
    return kept;
}

}
