/*
 * Parses a page with gumbo inside a budgeted arena and copies the result into a flat vector of
 * nodes that refer to their children by index; the queries below read only that vector. parse runs
 * the arena, then copyTree converts the tree without recursion within the bytes the arena left
 * unused, and finally parse hands the outcome to the test observer. copyTree appends nodes in
 * pre-order, so index order is document order and the scans from index 1 find matches in the order
 * a reader meets them. Index 0 is the document node, created by the constructor.
 */
#include "platform/ui/HtmlDocument.h"

#include "platform/ui/GumboArena.h"

#include <gumbo.h>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

bool isHtmlSpace(char c)
{
    // Only these five ASCII characters count as white space; any other byte, a non-breaking space
    // included, is kept as text.
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string collapseWhitespace(const std::string& text)
{
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        if (isHtmlSpace(c)) {
            // Space is only remembered once something has been written and is only emitted before
            // the next non-space, so leading and trailing runs vanish: "  a \n b  " gives "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

bool isHiddenTag(const std::string& tag)
{
    // bodyText and blocks skip these elements together with their whole subtree.
    return tag == "script" || tag == "style" || tag == "template" || tag == "head" || tag == "title";
}

bool isBlockTag(const std::string& tag)
{
    // "br" holds nothing but is listed so that a line break still cuts a block in blocks().
    static const char* const blocks[] = {
        "address", "article", "aside", "blockquote", "br", "dd", "div", "dl", "dt", "fieldset", "figcaption", "figure",
        "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "li", "main", "nav", "ol", "p", "pre",
        "section", "table", "td", "th", "tr", "ul",
    };
    for (const char* block : blocks)
        if (tag == block)
            return true;
    return false;
}

// Read once per parse: nothing else is paid for the hook while no test has set it.
std::atomic<HtmlDocument::ParseObserver> g_parseObserver { nullptr };

// What a kept node costs, near enough, for the budget.
std::size_t footprint(const HtmlDocument::Node& node)
{
    // Counts the node, one child index in its parent and the strings' lengths, not their
    // capacities.
    std::size_t bytes = sizeof(HtmlDocument::Node) + sizeof(std::size_t) + node.text.size() + node.tag.size();
    for (const auto& [name, value] : node.attributes)
        bytes += sizeof(std::pair<std::string, std::string>) + name.size() + value.size();
    return bytes;
}

// Copies the gumbo tree into ours, depth first, without recursion so that a deeply
// nested page cannot exhaust the stack. An element deeper than the limit is not kept;
// what it holds goes to the deepest element kept, in order. False when the copy would
// take more than the bytes left, or when the run should end meanwhile.
bool copyTree(const GumboArena& arena, const GumboNode* root, std::vector<HtmlDocument::Node>& nodes, std::size_t bytesLeft)
{
    // Reading the clock costs about as much as copying a node.
    constexpr std::size_t nodesPerCheck = 1024;
    std::size_t visited = 0;
    struct Pending {
        const GumboNode* node;
        std::size_t parent;
        std::size_t depth; // of the element this node would be, the document's children at 1
    };
    std::vector<Pending> stack;
    const GumboVector& top = root->v.document.children;
    // Pushed in reverse so the first child pops first, which keeps the output in document order;
    // parent 0 is the document node.
    for (unsigned i = top.length; i > 0; --i)
        stack.push_back({ static_cast<const GumboNode*>(top.data[i - 1]), 0, 1 });
    while (!stack.empty()) {
        // The counter makes the time check run on every 1024th node only.
        if (++visited % nodesPerCheck == 0 && arena.shouldEnd())
            return false;
        Pending item = stack.back();
        stack.pop_back();
        const GumboNode* node = item.node;
        HtmlDocument::Node copy;
        const GumboVector* children = nullptr;
        switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            children = &node->v.element.children;
            // A too-deep element is dropped, and its children are pushed with its parent and depth
            // unchanged, so with a limit of 512 an element at depth 513 vanishes and everything
            // inside it attaches to the depth-512 element.
            if (item.depth > HtmlDocument::maximumDepth) {
                for (unsigned i = children->length; i > 0; --i)
                    stack.push_back({ static_cast<const GumboNode*>(children->data[i - 1]), item.parent, item.depth });
                continue;
            }
            copy.isElement = true;
            copy.tag = HtmlDocument::tagName(node->v.element);
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                copy.attributes.emplace_back(attribute->name, attribute->value);
            }
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            copy.text = node->v.text.text;
            break;
        default:
            // Nodes of other types, and anything under them, are dropped without using budget.
            continue; // comments and the doctype carry nothing a script reads
        }
        std::size_t cost = footprint(copy);
        // The check comes before the push, so a copy that fails stops at once and the partial tree
        // is discarded by parse.
        if (cost > bytesLeft)
            return false;
        bytesLeft -= cost;
        std::size_t index = nodes.size();
        nodes.push_back(std::move(copy));
        // The parent is indexed only after the push, so a reallocation of nodes cannot leave a
        // stale reference here.
        nodes[item.parent].children.push_back(index);
        if (children) {
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back({ static_cast<const GumboNode*>(children->data[i - 1]), index, item.depth + 1 });
        }
    }
    return true;
}

}

HtmlDocument::HtmlDocument()
{
    m_nodes.push_back(Node {});
}

std::string HtmlDocument::tagName(const GumboElement& element)
{
    // Known tags take gumbo's canonical lower-case name; for an unknown one gumbo narrows the
    // source piece to the tag's name, which is then lowered ASCII-only.
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data ? piece.data : "", piece.length);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

GumboArena::Budget HtmlDocument::defaultBudget()
{
    GumboArena::Budget budget;
    // 128 << 20 is 134 217 728 bytes.
    budget.bytes = 128u << 20;
    budget.time = std::chrono::seconds(1);
    return budget;
}

void HtmlDocument::observeParses(ParseObserver observer)
{
    // The release store pairs with the acquire load in parse.
    g_parseObserver.store(observer, std::memory_order_release);
}

std::optional<HtmlDocument> HtmlDocument::parse(const std::string& html, const GumboArena::Budget& budget)
{
    std::optional<HtmlDocument> result;
    {
        // The arena lets the output go; gumbo_destroy_output would recurse once per level.
        GumboArena arena(budget);
        GumboOutput* output = arena.parse(html);
        HtmlDocument document;
        // The copy gets what the parse left of the byte budget, clamped at zero: if the arena
        // already uses more than the budget, the first node fails and the result stays empty.
        if (output && copyTree(arena, output->document, document.m_nodes, budget.bytes - std::min(budget.bytes, arena.bytesInUse())))
            result = std::move(document);
    }
    // The observer is called on failure too, with an empty result.
    if (auto observer = g_parseObserver.load(std::memory_order_acquire))
        observer(html, result);
    return result;
}

std::optional<std::size_t> HtmlDocument::firstElement(const std::string& tag) const
{
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        if (m_nodes[i].isElement && m_nodes[i].tag == tag)
            return i;
    }
    return std::nullopt;
}

std::string HtmlDocument::title() const
{
    auto title = firstElement("title");
    return title ? collapseWhitespace(textContent(*title)) : std::string();
}

std::optional<std::size_t> HtmlDocument::elementById(const std::string& id) const
{
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        // A missing attribute gives an empty optional, which never equals a string, so elements
        // without an id are never matched, not even for an empty id.
        if (m_nodes[i].isElement && attribute(i, "id") == id)
            return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> HtmlDocument::elementsByName(const std::string& name) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        if (m_nodes[i].isElement && attribute(i, "name") == name)
            found.push_back(i);
    }
    return found;
}

std::optional<std::string> HtmlDocument::attribute(std::size_t element, const std::string& name) const
{
    // An out-of-range index yields nothing; with duplicate names the first pair wins.
    if (element >= m_nodes.size())
        return std::nullopt;
    for (const auto& [key, value] : m_nodes[element].attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::string HtmlDocument::textContent(std::size_t node) const
{
    std::string text;
    std::vector<std::size_t> stack { node };
    while (!stack.empty()) {
        std::size_t index = stack.back();
        stack.pop_back();
        if (index >= m_nodes.size())
            continue;
        const Node& current = m_nodes[index];
        // Only text-like nodes add text; the document node at index 0 is skipped explicitly.
        if (!current.isElement && index != 0)
            text += current.text;
        for (auto it = current.children.rbegin(); it != current.children.rend(); ++it)
            stack.push_back(*it);
    }
    return text;
}

std::string HtmlDocument::bodyText() const
{
    auto body = firstElement("body");
    if (!body)
        return {};
    std::string text;
    std::vector<std::size_t> stack { *body };
    while (!stack.empty()) {
        const Node& current = m_nodes[stack.back()];
        stack.pop_back();
        if (current.isElement && isHiddenTag(current.tag))
            continue;
        // A space follows every text node, so "<b>a</b><i>b</i>" reads "a b", not "ab".
        if (!current.isElement)
            text += current.text + " ";
        for (auto it = current.children.rbegin(); it != current.children.rend(); ++it)
            stack.push_back(*it);
    }
    return collapseWhitespace(text);
}

std::vector<HtmlDocument::Block> HtmlDocument::blocks() const
{
    std::vector<Block> blocks;
    auto body = firstElement("body");
    if (!body)
        return blocks;
    std::string paragraph;
    auto flush = [&] {
        std::string text = collapseWhitespace(paragraph);
        paragraph.clear();
        if (!text.empty())
            blocks.push_back({ std::move(text), std::nullopt });
    };
    // Each element is visited on the way in and, for a block, once more on the way out.
    struct Visit {
        std::size_t node;
        bool leaving;
    };
    std::vector<Visit> stack { { *body, false } };
    while (!stack.empty()) {
        Visit visit = stack.back();
        stack.pop_back();
        const Node& current = m_nodes[visit.node];
        if (!current.isElement) {
            paragraph += current.text + " ";
            continue;
        }
        // A block element flushes on entry and again on its leaving visit, so "x<p>y</p>z" gives
        // the blocks "x", "y" and "z".
        if (visit.leaving || isBlockTag(current.tag))
            flush();
        if (visit.leaving || isHiddenTag(current.tag))
            continue;
        // A link with an href becomes its own block built from textContent, which takes every
        // descendant text, hidden ones included; a link whose text collapses to nothing is
        // dropped, and a link without an href is read as inline text.
        if (current.tag == "a") {
            if (auto href = attribute(visit.node, "href")) {
                flush();
                std::string text = collapseWhitespace(textContent(visit.node));
                if (!text.empty())
                    blocks.push_back({ std::move(text), std::move(href) });
                continue;
            }
        }
        // The leaving marker goes below the children on the stack, so it pops only after all of
        // them.
        if (isBlockTag(current.tag))
            stack.push_back({ visit.node, true });
        for (auto it = current.children.rbegin(); it != current.children.rend(); ++it)
            stack.push_back({ *it, false });
    }
    // Text after the last block boundary is flushed here.
    flush();
    return blocks;
}

}
