/*
 * Writes a tree as one string, either from the app's node vector or from gumbo's output, through a
 * single iterative walk. A per-tree reader turns each node into the same Read shape, tag,
 * attributes, text and children. The walk keeps its own stack, so very deep trees cannot exhaust
 * the call stack. It returns both the outline and the depth of the deepest element it wrote.
 */
#include "tests/support/HtmlOutline.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

// Pieces of the outline in the order they are written: a node on the way in, and an
// element once more on the way out.
struct Visit {
    const void* node;
    std::size_t depth;
    // A leaving visit writes the element's closing tag after all of its children have been
    // written.
    bool leaving;
};

struct Read {
    // False for nodes that are skipped together with everything below them, such as gumbo's
    // comments.
    bool kept { false };
    std::string tag;
    std::string attributes;
    std::string text;
    std::vector<const void*> children;
};

// Walks a tree given how to read a node: its tag (empty for text), its attributes
// written out, its text and its children. Elements deeper than keptDepth are not
// written, what they hold is.
template<typename Node, typename Reader>
std::pair<std::string, std::size_t> walk(const std::vector<const Node*>& top, Reader read, std::size_t keptDepth = SIZE_MAX)
{
    std::string out;
    std::size_t deepest = 0;
    std::vector<Visit> stack;
    // The stack is filled in reverse so that the first node is popped first and the output keeps
    // document order. Every child push below does the same.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.push_back({ *it, 1, false });
    while (!stack.empty()) {
        Visit visit = stack.back();
        stack.pop_back();
        auto node = static_cast<const Node*>(visit.node);
        Read found = read(node);
        if (!found.kept)
            continue;
        // An empty tag marks text, which is written in quotes at any depth, even below the kept
        // depth.
        if (found.tag.empty()) {
            out += "\"" + found.text + "\"";
            continue;
        }
        // An element past keptDepth writes no tags and gets no leaving visit; only its children go
        // on. With keptDepth 2, <a><b><c>"x"</c></b></a> comes out as <a><b>"x"</b></a>.
        if (visit.depth > keptDepth) {
            for (auto it = found.children.rbegin(); it != found.children.rend(); ++it)
                stack.push_back({ *it, visit.depth + 1, false });
            continue;
        }
        if (visit.leaving) {
            out += "</" + found.tag + ">";
            continue;
        }
        // The depth counts written elements only, so a depth limit also caps the reported depth.
        deepest = std::max(deepest, visit.depth);
        out += "<" + found.tag + found.attributes + ">";
        // The leaving visit is pushed below the children so that it pops only after all of them
        // are done.
        stack.push_back({ node, visit.depth, true });
        for (auto it = found.children.rbegin(); it != found.children.rend(); ++it)
            stack.push_back({ *it, visit.depth + 1, false });
    }
    return { out, deepest };
}

std::pair<std::string, std::size_t> walkDocument(const platform::HtmlDocument& document)
{
    const auto& nodes = document.nodes();
    std::vector<const platform::HtmlDocument::Node*> top;
    // The children of node 0 are the top level, the elements at depth 1.
    for (std::size_t child : nodes[0].children)
        top.push_back(&nodes[child]);
    return walk<platform::HtmlDocument::Node>(top, [&](const platform::HtmlDocument::Node* node) {
        Read read;
        read.kept = true;
        // A non-element gets an empty tag here, which makes the walk write its text.
        read.tag = node->isElement ? node->tag : std::string();
        for (const auto& [name, value] : node->attributes)
            read.attributes += " " + name + "=\"" + value + "\"";
        read.text = node->text;
        for (std::size_t child : node->children)
            read.children.push_back(&nodes[child]);
        return read;
    });
}

std::pair<std::string, std::size_t> walkGumbo(const GumboOutput& output, std::size_t keptDepth = SIZE_MAX)
{
    std::vector<const GumboNode*> top;
    const GumboVector& documentChildren = output.document->v.document.children;
    for (unsigned i = 0; i < documentChildren.length; ++i)
        top.push_back(static_cast<const GumboNode*>(documentChildren.data[i]));
    return walk<GumboNode>(top, [](const GumboNode* node) {
        Read read;
        switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        // Template contents are read as an ordinary element with its children.
        case GUMBO_NODE_TEMPLATE: {
            read.kept = true;
            read.tag = platform::HtmlDocument::tagName(node->v.element);
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                read.attributes += std::string(" ") + attribute->name + "=\"" + attribute->value + "\"";
            }
            const GumboVector& children = node->v.element.children;
            for (unsigned i = 0; i < children.length; ++i)
                read.children.push_back(children.data[i]);
            break;
        }
        // Whitespace and CDATA are written as text, the same as ordinary text.
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            read.kept = true;
            read.text = node->v.text.text;
            break;
        // Any other node type, including comments, the document and the doctype, is dropped along
        // with anything below it.
        default:
            break;
        }
        return read;
    }, keptDepth);
}

}

// Each of these runs a full walk. depth and of called on one tree walk it twice.
std::string HtmlOutline::of(const platform::HtmlDocument& document) { return walkDocument(document).first; }
std::string HtmlOutline::of(const GumboOutput& output) { return walkGumbo(output).first; }
std::string HtmlOutline::of(const GumboOutput& output, std::size_t keptDepth) { return walkGumbo(output, keptDepth).first; }
std::size_t HtmlOutline::depth(const platform::HtmlDocument& document) { return walkDocument(document).second; }
std::size_t HtmlOutline::depth(const GumboOutput& output) { return walkGumbo(output).second; }

}
