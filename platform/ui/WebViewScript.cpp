/*
 * Answers a few read-only script expressions from a parsed page, with no script engine. A Cursor
 * walks the script text left to right, skipping spaces before each token, and each reader either
 * consumes a token or reports that nothing matched. evaluateExpression chooses a form from the
 * leading words, and readAccessor reads the attribute or text of the element that was found. Any
 * step that fails gives nullopt, which evaluate turns into the empty string.
 */
#include "platform/ui/WebViewScript.h"

#include <cctype>
#include <optional>

namespace platform {

namespace {

class Cursor {
public:
    explicit Cursor(const std::string& text)
        : m_text(text)
    {
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Matches the word as a prefix at the current position, so "documentX" passes take("document")
    // and only fails at the next token. The position moves only on a match.
    bool take(const std::string& word)
    {
        skipSpace();
        if (m_text.compare(m_at, word.size(), word) != 0)
            return false;
        m_at += word.size();
        return true;
    }

    std::optional<std::string> identifier()
    {
        skipSpace();
        std::size_t start = m_at;
        // Letters, digits, '_' and '$' count, so "$x_1" is one identifier. An empty run gives
        // nullopt, with the position left after the skipped spaces.
        while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_' || m_text[m_at] == '$'))
            ++m_at;
        if (m_at == start)
            return std::nullopt;
        return m_text.substr(start, m_at - start);
    }

    std::optional<std::string> stringLiteral()
    {
        skipSpace();
        if (m_at >= m_text.size() || (m_text[m_at] != '\'' && m_text[m_at] != '"'))
            return std::nullopt;
        char quote = m_text[m_at++];
        std::string value;
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            char c = m_text[m_at++];
            // A backslash makes the next character literal, so 'it\'s' reads as it's. A trailing
            // lone backslash is kept as itself.
            if (c == '\\' && m_at < m_text.size())
                c = m_text[m_at++];
            value += c;
        }
        // With no closing quote the literal is rejected rather than cut short.
        if (m_at >= m_text.size())
            return std::nullopt;
        ++m_at;
        return value;
    }

    std::optional<std::size_t> index()
    {
        skipSpace();
        std::size_t start = m_at;
        std::size_t value = 0;
        // At most nine digits are read, so "[12]" gives 12, while "[1234567890]" leaves its last
        // digit unread and the following take("]") fails.
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])) && m_at - start < 9)
            value = value * 10 + static_cast<std::size_t>(m_text[m_at++] - '0');
        if (m_at == start)
            return std::nullopt;
        return value;
    }

    bool atEnd()
    {
        skipSpace();
        // Any number of trailing semicolons and spaces count as the end, so "document.title ;; "
        // is accepted.
        while (m_at < m_text.size() && m_text[m_at] == ';') {
            ++m_at;
            skipSpace();
        }
        return m_at == m_text.size();
    }

private:
    const std::string& m_text;
    std::size_t m_at { 0 };
};

// `.getAttribute('a')` or `.a` after an element.
std::optional<std::string> readAccessor(Cursor& cursor, const HtmlDocument& document, std::size_t element)
{
    if (!cursor.take("."))
        return std::nullopt;
    auto name = cursor.identifier();
    if (!name)
        return std::nullopt;
    if (*name == "getAttribute") {
        if (!cursor.take("("))
            return std::nullopt;
        auto attribute = cursor.stringLiteral();
        if (!attribute || !cursor.take(")") || !cursor.atEnd())
            return std::nullopt;
        return document.attribute(element, *attribute);
    }
    // A plain property must end the script. textContent and innerText give the element's text, and
    // any other name is read as an attribute of that name.
    if (!cursor.atEnd())
        return std::nullopt;
    if (*name == "textContent" || *name == "innerText")
        return document.textContent(element);
    return document.attribute(element, *name);
}

std::optional<std::string> evaluateExpression(const std::string& script, const HtmlDocument& document, const std::string& userAgent)
{
    Cursor cursor(script);
    // Once "navigator" has been taken there is no fallback to the document forms, so
    // "navigator.title" gives nullopt.
    if (cursor.take("navigator")) {
        if (cursor.take(".") && cursor.take("userAgent") && cursor.atEnd())
            return userAgent;
        return std::nullopt;
    }
    if (!cursor.take("document") || !cursor.take("."))
        return std::nullopt;
    auto member = cursor.identifier();
    if (!member)
        return std::nullopt;
    // The title form takes no call or accessor after it.
    if (*member == "title")
        return cursor.atEnd() ? std::optional(document.title()) : std::nullopt;
    if (!cursor.take("("))
        return std::nullopt;
    auto key = cursor.stringLiteral();
    if (!key || !cursor.take(")"))
        return std::nullopt;
    if (*member == "getElementById") {
        auto element = document.elementById(*key);
        if (!element)
            return std::nullopt;
        return readAccessor(cursor, document, *element);
    }
    if (*member == "getElementsByName") {
        if (!cursor.take("["))
            return std::nullopt;
        auto at = cursor.index();
        if (!at || !cursor.take("]"))
            return std::nullopt;
        auto elements = document.elementsByName(*key);
        // An out-of-range index, as with [3] when two elements carry the name, gives nullopt
        // instead of reading past the list.
        if (*at >= elements.size())
            return std::nullopt;
        return readAccessor(cursor, document, elements[*at]);
    }
    return std::nullopt;
}

}

std::string WebViewScript::evaluate(const std::string& script, const HtmlDocument& document, const std::string& userAgent)
{
    return evaluateExpression(script, document, userAgent).value_or(std::string());
}

}
