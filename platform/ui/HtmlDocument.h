#pragma once

#include "platform/ui/GumboArena.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A page parsed with a real HTML parser (gumbo) and kept as a small read-only tree:
// what the web view needs to answer its scripts and to show the page's text. The
// parser's own output is released as soon as the tree is copied out.
//
// The kept tree is at most maximumDepth elements deep, as browsers keep it: what gumbo
// nests deeper is attached, in order, to the deepest element kept, and only the tags
// of the deeper elements are lost. A page gumbo builds within the limit is kept as it
// built it.
class HtmlDocument {
public:
    struct Node {
        bool isElement { false };
        std::string tag;   // lower case; empty for text
        std::string text;  // text nodes only
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::size_t> children;
    };

    static constexpr std::size_t maximumDepth = 512;

    HtmlDocument(); // an empty page (about:blank)
    // Nothing when the parse, the copy of its tree included, ran past the budget or was
    // asked to end.
    static std::optional<HtmlDocument> parse(const std::string& html, const GumboArena::Budget& budget);
    // What a page may cost: 128 MiB and one second.
    static GumboArena::Budget defaultBudget();
    // Test hook: called on the parse's thread after each parse, with the page and what
    // the parse gave, so that a test program can hold every page it parses against
    // another parser. Set it while no page is being parsed; nullptr takes it away.
    using ParseObserver = void (*)(std::string_view html, const std::optional<HtmlDocument>& result);
    static void observeParses(ParseObserver);
    // The name kept for an element of gumbo's tree: gumbo's own for the tags it knows,
    // else the source's, in lower case.
    static std::string tagName(const GumboElement&);

    // The title as a browser reports it: white space stripped at both ends and runs of
    // it collapsed to one space.
    std::string title() const;
    // The first element with this id, in document order.
    std::optional<std::size_t> elementById(const std::string& id) const;
    // Every element whose name attribute is this, in document order.
    std::vector<std::size_t> elementsByName(const std::string& name) const;
    std::optional<std::string> attribute(std::size_t element, const std::string& name) const;
    // The text of the node and everything below it, as it stands in the source.
    std::string textContent(std::size_t node) const;
    // The body's visible text (scripts and styles left out), with runs of white space
    // collapsed: what a reader of the page sees.
    std::string bodyText() const;

    // The body's visible text in reading order, cut where a block (a paragraph, a list
    // item, a line break, ...) begins or ends and around each link: the pieces a reader
    // sees one below the other. A link is its text and its href as written.
    struct Block {
        std::string text;
        std::optional<std::string> href;
    };
    std::vector<Block> blocks() const;

    const std::vector<Node>& nodes() const { return m_nodes; }

private:
    std::optional<std::size_t> firstElement(const std::string& tag) const;
    std::vector<Node> m_nodes; // m_nodes[0] is the document
};

}
