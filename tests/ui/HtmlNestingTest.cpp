#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"
#include "tests/support/HtmlOutline.h"
#include "tests/support/ParseGate.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace platform;
using testing_support::HtmlOutline;
using testing_support::ParseGate;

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

// gumbo's own tree of the page, with nothing in between.
std::string parserOutline(const std::string& page)
{
    GumboArena arena;
    GumboOutput* output = arena.parse(page);
    return output ? HtmlOutline::of(*output) : "(none)";
}

HtmlDocument parsed(const std::string& page)
{
    auto document = HtmlDocument::parse(page, HtmlDocument::defaultBudget());
    EXPECT_TRUE(document) << "past the budget";
    return document ? std::move(*document) : HtmlDocument();
}

}

// Elements that gumbo nests deeper than the limit are left out of the kept tree, their
// text kept in the deepest element kept, and what follows the deep part stays where
// gumbo put it.
TEST(HtmlDocument, KeepsAtMost512Levels)
{
    const std::size_t limit = HtmlDocument::maximumDepth;
    const std::size_t over = limit + 88;
    static const struct {
        const char* name;
        std::string page;
        const char* text; // the body's text as read
    } cases[] = {
        { "nested to the limit", body(repeated("<div>", limit - 2) + "底" + repeated("</div>", limit - 2)), "底" },
        { "nested past the limit", body(repeated("<div>", over) + "底" + repeated("</div>", over)), "底" },
        { "upper case, never closed", body(repeated("<DIV class=x>", over) + "底"), "底" },
        { "a quoted '>' in an attribute", body(repeated("<div title=\"a>b\" data-x='<div>'>", over) + "底"), "底" },
        { "siblings", body(repeated("<div>一</div>", over * 4)), nullptr },
        { "elements the next of their kind closes", body(repeated("<p>段<li>项<td>格<a href=#>链", over)), nullptr },
        { "tags after a comment ended by \"--!>\"", body("<!-- a --!>" + repeated("<div>", over) + "底"), "底" },
        { "svg elements named as HTML's that close", body("<svg>" + repeated("<a>", over) + "</svg>底"), "底" },
        { "a style in svg holds elements", body("<svg><style>" + repeated("<g>", over) + "</style></svg>底"), "底" },
        { "end tags that a scope keeps out", body(repeated("<div><object></div>", over)), nullptr },
        { "a select's iframe is no raw text", body("<select><iframe></select>" + repeated("<div>", over) + "底"), "底" },
        { "a <br> leaves svg before a CDATA opener", body("<svg><br><![CDATA[" + repeated("<div>", over) + "底"), "底" },
        { "optgroups nest outside a select", body(repeated("<optgroup>", over) + "底"), "底" },
        { "forms nest in a template", body("<template>" + repeated("<form>", over) + "</template>底"), "底" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument document = parsed(c.page);
        EXPECT_LE(HtmlOutline::depth(document), limit);
        if (c.text) {
            EXPECT_EQ(document.bodyText(), c.text);
        }
    }

    // The end tags of the elements left out close them in gumbo's tree: an element after
    // them at the limit is kept (below html, body and 509 divs), and the one after the
    // page's deep part lies in the body.
    std::string page = body(repeated("<div>", over) + repeated("</div>", over - limit + 3) + "<p id=mid>中</p>" + repeated("</div>", limit - 3)
        + "<p id=after>后</p>");
    HtmlDocument document = parsed(page);
    EXPECT_EQ(depthBelowBody(document, "mid"), limit - 3);
    EXPECT_EQ(depthBelowBody(document, "after"), 0u);
    EXPECT_EQ(document.bodyText(), "中 后");
}

// A page that gumbo builds within the limit is kept exactly as gumbo builds it, however
// its tags look to a reader of the source.
TEST(HtmlDocument, KeepsAShallowPageAsTheParserBuildsIt)
{
    std::string spans;
    for (int block = 0; block < 9; ++block)
        spans += "<div id=b" + std::to_string(block) + ">" + repeated("<span>字", 70) + "</div>";
    static const struct {
        const char* name;
        std::string page;
    } cases[] = {
        { "600 headings never closed", body(repeated("<h3>标题", 600)) },
        { "a block's end tag far below its element", body(spans + "<template><p>模板</p></template><p>后</p>") },
        // After "<!--<script>" a script's first end tag does not end it; "-->" and the
        // next one do.
        { "a script holding a comment opener and a script tag", body("<script><!--<script></script>" + repeated("<div>", 600) + "--></script><p>后</p>") },
        { "formatting elements reopened", body(repeated("<b class=a><i>粗<p>段</b>落</i>", 40)) },
        { "tables and foster parenting", body(repeated("<table><tr><td>格<table>字<tr><td>", 30)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlOutline::of(parsed(c.page)), parserOutline(c.page));
    }
}

// The pages that took gumbo minutes or gigabytes, each at two sizes under a budget of
// steps: the large one past the budget, which ends it long before its minutes, and the
// smaller one, still deeper than the limit, kept within the limit with its first
// paragraph first.
TEST(HtmlDocument, HostilePagesStayWithinTheBound)
{
    const std::string before = "<p>before</p>";
    auto rounds = [](std::size_t count) {
        // Distinct attributes, so that none of the b elements counts as a copy of another.
        std::string page;
        int id = 0;
        for (std::size_t round = 0; round < count; ++round) {
            page += "<div>";
            for (int b = 0; b < 60; ++b)
                page += "<b id=" + std::to_string(id++) + ">";
            page += "</div>";
        }
        return page;
    };
    const struct {
        const char* name;
        std::function<std::string(std::size_t)> page;
        std::size_t large;
        std::size_t small;
    } shapes[] = {
        { "divs", [](std::size_t n) { return repeated("<div>", n); }, 100000, 2000 },
        { "a select's iframe, then divs", [](std::size_t n) { return "<select><iframe></select>" + repeated("<div>", n); }, 100000, 2000 },
        { "svg with a <br> and a CDATA opener, then divs", [](std::size_t n) { return "<svg><br><![CDATA[" + repeated("<div>", n); }, 100000, 2000 },
        { "optgroups, then as many </div>", [](std::size_t n) { return repeated("<optgroup>", n) + repeated("</div>", n); }, 100000, 2000 },
        { "rounds of 60 formatting elements with distinct attributes", rounds, 300, 10 },
        { "a template, then forms", [](std::size_t n) { return "<template>" + repeated("<form>", n); }, 50000, 2000 },
    };
    GumboArena::Budget budget = HtmlDocument::defaultBudget();
    budget.time = GumboArena::Budget {}.time;
    budget.steps = 100000;
    for (const auto& shape : shapes) {
        for (std::size_t count : { shape.large, shape.small }) {
            SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(count));
            auto document = HtmlDocument::parse(body(before + shape.page(count)), budget);
            if (count == shape.large) {
                EXPECT_FALSE(document) << "kept a page past the budget";
                continue;
            }
            ASSERT_TRUE(document) << "past the budget";
            EXPECT_LE(HtmlOutline::depth(*document), HtmlDocument::maximumDepth);
            EXPECT_EQ(document->bodyText().rfind("before", 0), 0u);
        }
    }
}

// A run past any part of its budget ends at once and gives nothing; the arena frees what
// it held. The same page within the budget gives gumbo's tree.
TEST(GumboArena, EndsARunPastItsBudget)
{
    std::string page = body(repeated("<div class=x>字</div>", 2000));
    std::atomic<bool> cancelled { true };
    GumboArena::Budget bytes;
    bytes.bytes = 64 << 10;
    GumboArena::Budget steps;
    steps.steps = 1000;
    GumboArena::Budget time;
    time.time = std::chrono::steady_clock::duration::zero();
    GumboArena::Budget cancel;
    cancel.cancelled = &cancelled;
    const struct {
        const char* name;
        GumboArena::Budget budget;
    } cases[] = { { "bytes", bytes }, { "steps", steps }, { "time", time }, { "cancelled", cancel } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GumboArena arena(c.budget);
        EXPECT_EQ(arena.parse(page), nullptr);
        EXPECT_LE(arena.peakBytes(), c.budget.bytes);
        EXPECT_FALSE(HtmlDocument::parse(page, c.budget));
    }
    GumboArena::Budget enough;
    enough.bytes = 16 << 20;
    enough.steps = 1000000;
    GumboArena arena(enough);
    GumboOutput* output = arena.parse(page);
    ASSERT_TRUE(output);
    EXPECT_EQ(HtmlOutline::of(*output), parserOutline(page));
    // The copy of the tree counts too: room for gumbo's run alone is not enough.
    GumboArena::Budget runOnly;
    runOnly.bytes = arena.peakBytes();
    EXPECT_FALSE(HtmlDocument::parse(page, runOnly));
}

// The parser's own release of its output calls itself once per level; the arena lets a
// tree of any depth go in one sweep. This page nests 400 000 levels deep.
TEST(GumboArena, LetsGoOfATreeOfAnyDepth)
{
    std::string page = body(repeated("<div><object></div>", 200000) + "底");
    GumboArena arena;
    GumboOutput* output = arena.parse(page);
    ASSERT_TRUE(output);
    std::size_t depth = 0;
    for (const GumboNode* node = output->root; node->type == GUMBO_NODE_ELEMENT && node->v.element.children.length > 0;
         node = static_cast<const GumboNode*>(node->v.element.children.data[node->v.element.children.length - 1]))
        ++depth;
    EXPECT_GT(depth, 400000u);
}

// A run asked to end stops where it is: at an allocation, or within a run of text where
// gumbo allocates nothing for a whole buffer's worth of letters. Either way it takes no
// step past the one it was at, and a run that starts later goes on.
TEST(GumboArena, EndsARunWhereverItIsWhenAskedTo)
{
    const std::size_t block = 256 << 10;
    const std::string page = ParseGate::pageWithSlowText(10000, block);
    const struct {
        const char* name;
        bool inText; // let go at the gate before it is asked to end
        bool everyRun; // endAllRuns rather than cancel
    } cases[] = {
        { "cancelled at an allocation", false, false },
        { "cancelled within a run of text", true, false },
        { "every run ended within a run of text", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParseGate gate(block);
        std::atomic<bool> cancelled { false };
        GumboArena::Budget budget;
        budget.cancelled = &cancelled;
        GumboArena arena(budget);
        std::atomic<bool> parsed { true };
        std::thread run([&] { parsed = arena.parse(page) != nullptr; });
        std::size_t held = gate.waitUntilHeld();
        if (c.inText) {
            gate.release();
            gate.waitUntilGoneOn();
        }
        if (c.everyRun)
            GumboArena::endAllRuns();
        else
            GumboArena::cancel(cancelled);
        std::size_t steps = gate.stepsAtEnd();
        run.join();
        EXPECT_FALSE(parsed);
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
        // ThreadSanitizer holds a signal back until the thread next calls into its
        // runtime: here the allocation that ends the buffer's letters.
        if (c.inText) {
            EXPECT_LE(steps, held + 1);
            continue;
        }
#endif
#endif
        EXPECT_EQ(steps, held);
    }
    GumboArena later;
    EXPECT_TRUE(later.parse(body("<p>后</p>")));
}
