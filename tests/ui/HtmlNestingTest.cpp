#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/HtmlNestingLimit.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string body(const std::string& inside) { return "<!DOCTYPE html><html><head><title>t</title></head><body>" + inside + "</body></html>"; }

// How many elements lie between the body and the element with this id (0: a child of
// the body); nothing when there is no such element below the body.
std::optional<std::size_t> depthBelowBody(const HtmlDocument& document, const std::string& id)
{
    const auto& nodes = document.nodes();
    std::vector<std::pair<std::size_t, std::size_t>> stack { { 0, 0 } };
    std::optional<std::size_t> bodyDepth;
    while (!stack.empty()) {
        auto [index, depth] = stack.back();
        stack.pop_back();
        const auto& node = nodes[index];
        if (node.isElement && node.tag == "body")
            bodyDepth = depth;
        if (node.isElement && document.attribute(index, "id") == id)
            return bodyDepth ? std::optional(depth - *bodyDepth - 1) : std::nullopt;
        for (std::size_t child : node.children)
            stack.push_back({ child, depth + 1 });
    }
    return std::nullopt;
}

}

// A page's tags are cut only where elements nest deeper than the limit, read as a
// browser's tokenizer reads them; the text stays, and so does the place of what follows
// the deep part.
TEST(HtmlNestingLimit, CutsOnlyTheTagsBelowTheLimit)
{
    const std::size_t limit = HtmlNestingLimit::maximumDepth;
    const std::size_t over = limit + 88;
    static const struct {
        const char* name;
        std::string page;
        bool cut;
        const char* text; // the body's text as read
    } cases[] = {
        { "nested to the limit", body(repeated("<div>", limit) + "底" + repeated("</div>", limit)), false, "底" },
        { "nested past the limit", body(repeated("<div>", over) + "底" + repeated("</div>", over)), true, "底" },
        { "upper case, never closed", body(repeated("<DIV class=x>", over) + "底"), true, "底" },
        { "a quoted '>' in an attribute", body(repeated("<div title=\"a>b\" data-x='<div>'>", over) + "底"), true, "底" },
        { "siblings", body(repeated("<div>一</div>", over * 4)), false, nullptr },
        { "elements the next of their kind closes", body(repeated("<p>段<li>项<td>格<a href=#>链", over)), false, nullptr },
        { "void elements", body(repeated("<br><img src=x><input>", over) + "底"), false, "底" },
        { "tags in a comment", body("<!--" + repeated("<div>", over) + "-->底"), false, "底" },
        { "tags after a comment ended by \"--!>\"", body("<!-- a --!>" + repeated("<div>", over) + "底"), true, "底" },
        { "tags after a CDATA section outside svg", body("<![CDATA[ a ]>" + repeated("<div>", over) + "底"), true, "底" },
        { "tags in a script", body("<script>var s = '" + repeated("<div>", over) + "';</script>底"), false, "底" },
        { "tags in a quoted attribute", body("<p title=\"" + repeated("<div>", over) + "\">底</p>"), false, "底" },
        { "self-closing in svg", body("<svg>" + repeated("<path d='M0 0'/>", over) + "</svg>底"), false, "底" },
        { "svg elements named as HTML's that close", body("<svg>" + repeated("<a>", over) + "</svg>底"), true, "底" },
        { "self-closing HTML in svg", body("<svg>" + repeated("<div/>", over) + "底"), true, "底" },
        { "a style in svg holds elements", body("<svg><style>" + repeated("<g>", over) + "</style></svg>底"), true, "底" },
        { "end tags that a scope keeps out", body(repeated("<div><object></div>", over)), true, nullptr },
        { "a phrase's end tag across a block", body(repeated("<span><div></span>", over)), true, nullptr },
        { "a formatting end tag across a boundary", body(repeated("<b><applet></b>", over)), true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlNestingLimit::flattened(c.page).has_value(), c.cut);
        HtmlDocument document = HtmlDocument::parse(c.page);
        if (c.text) {
            EXPECT_EQ(document.bodyText(), c.text);
        }
    }

    // The end tags of the cut elements close nothing that was kept: the first 88 end
    // the cut ones, and the next element still lies in the deepest kept one.
    std::string page = body(repeated("<div>", over) + repeated("</div>", over - limit) + "<p id=mid>中</p>" + repeated("</div>", limit) + "<p id=after>后</p>");
    HtmlDocument document = HtmlDocument::parse(page);
    EXPECT_EQ(depthBelowBody(document, "mid"), limit);
    EXPECT_EQ(depthBelowBody(document, "after"), 0u);
    EXPECT_EQ(document.bodyText(), "中 后");
}

// The parser's own release of its output calls itself once per level; the arena lets a
// tree of any depth go in one sweep. This page nests 400 000 levels deep when nothing
// limits it.
TEST(GumboArena, LetsGoOfATreeOfAnyDepth)
{
    std::string page = body(repeated("<div><object></div>", 200000) + "底");
    GumboArena arena;
    GumboOptions options = arena.parserOptions();
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    ASSERT_TRUE(output);
    std::size_t depth = 0;
    for (const GumboNode* node = output->root; node->type == GUMBO_NODE_ELEMENT && node->v.element.children.length > 0;
         node = static_cast<const GumboNode*>(node->v.element.children.data[node->v.element.children.length - 1]))
        ++depth;
    EXPECT_GT(depth, 400000u);
}
