#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"
#include "tests/support/GumboReference.h"
#include "tests/support/HtmlOutline.h"
#include "tests/support/ParseGate.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform;
using testing_support::GumboReference;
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

// The page as the app keeps it, held against gumbo's own tree of it: every page these
// tests read is kept as gumbo builds it for its own users, but for the levels past the
// limit. The app's budget of memory, not of time, which a busy machine would decide.
HtmlDocument parsed(const std::string& page)
{
    GumboArena::Budget budget = HtmlDocument::defaultBudget();
    budget.time = GumboArena::Budget {}.time;
    auto document = HtmlDocument::parse(page, budget);
    EXPECT_TRUE(document) << "past the budget";
    if (!document)
        return HtmlDocument();
    EXPECT_EQ(HtmlOutline::of(*document), GumboReference::of(page).kept) << "not gumbo's own tree";
    return std::move(*document);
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
        EXPECT_EQ(HtmlOutline::of(parsed(c.page)), GumboReference::of(c.page).outline);
    }
}

// A duplicated attribute is dropped where gumbo drops it, and the attributes after it
// keep their names: a link keeps its href and a field its name.
TEST(HtmlDocument, KeepsTheAttributesAfterADuplicatedOne)
{
    static const struct {
        const char* name;
        const char* markup; // its first element is the one read
        std::vector<std::pair<std::string, std::string>> attributes;
    } cases[] = {
        { "a boolean twice before a valued one", "<a hidden hidden href=/x id=link>go</a>", { { "hidden", "" }, { "href", "/x" }, { "id", "link" } } },
        { "disabled twice before the name", "<input disabled disabled name=q>", { { "disabled", "" }, { "name", "q" } } },
        { "a value twice", "<p a=1 a=2 b=3>段</p>", { { "a", "1" }, { "b", "3" } } },
        { "without a value, then with one", "<p x x=2 y=3>段</p>", { { "x", "" }, { "y", "3" } } },
        { "with a value, then without", "<p x=1 x y=3>段</p>", { { "x", "1" }, { "y", "3" } } },
        { "four times in a row", "<p x x x x y=1>段</p>", { { "x", "" }, { "y", "1" } } },
        { "several names, each twice", "<p a=1 a=2 b b c=3 c>段</p>", { { "a", "1" }, { "b", "" }, { "c", "3" } } },
        { "quoted values", "<p title=\"甲\" title='乙' lang=zh>段</p>", { { "title", "甲" }, { "lang", "zh" } } },
        { "in upper case", "<input CHECKED checked type=checkbox name=ok>", { { "checked", "" }, { "type", "checkbox" }, { "name", "ok" } } },
        { "last before the tag's end", "<option value=1 selected selected>一</option>", { { "value", "1" }, { "selected", "" } } },
        { "before a self-closing slash", "<br class class id=b />", { { "class", "" }, { "id", "b" } } },
        { "in svg", "<svg width width height=2><rect x x=1 y=2></rect></svg>", { { "width", "" }, { "height", "2" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument document = parsed(body(c.markup));
        auto bodyNode = std::find_if(document.nodes().begin(), document.nodes().end(), [](const auto& node) { return node.tag == "body"; });
        ASSERT_NE(bodyNode, document.nodes().end());
        ASSERT_FALSE(bodyNode->children.empty());
        EXPECT_EQ(document.nodes()[bodyNode->children[0]].attributes, c.attributes);
    }
    HtmlDocument link = parsed(body("<a hidden hidden href=/x id=link>go</a>"));
    ASSERT_EQ(link.blocks().size(), 1u);
    EXPECT_EQ(link.blocks()[0].href, "/x");
    EXPECT_EQ(parsed(body("<input disabled disabled name=q>")).elementsByName("q").size(), 1u);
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
            std::string page = body(before + shape.page(count));
            auto document = HtmlDocument::parse(page, budget);
            if (count == shape.large) {
                EXPECT_FALSE(document) << "kept a page past the budget";
                continue;
            }
            ASSERT_TRUE(document) << "past the budget";
            EXPECT_EQ(HtmlOutline::of(*document), GumboReference::of(page).kept);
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
    GumboArena::Cancel cancelled;
    cancelled.cancel();
    GumboArena::Budget bytes;
    bytes.bytes = 64 << 10;
    GumboArena::Budget steps;
    steps.steps = 1000;
    GumboArena::Budget time;
    time.time = std::chrono::steady_clock::duration::zero();
    GumboArena::Budget cancel;
    cancel.cancel = &cancelled;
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
    EXPECT_EQ(HtmlOutline::of(*output), GumboReference::of(page).outline);
    // The copy of the tree counts too: room for gumbo's run alone is not enough.
    GumboArena::Budget runOnly;
    runOnly.bytes = arena.peakBytes();
    EXPECT_FALSE(HtmlDocument::parse(page, runOnly));
}

// The parser's own release of its output calls itself once per level; the arena lets a
// tree of any depth go in one sweep. This page nests 400 000 levels deep, each closed by
// its end tag, so that gumbo lists no error for it.
TEST(GumboArena, LetsGoOfATreeOfAnyDepth)
{
    std::string page = body(repeated("<div><object>", 200000) + "底" + repeated("</object></div>", 200000));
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
// step past the one it was at.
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
        { "every run ended at an allocation", false, true },
        { "every run ended within a run of text", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParseGate gate(block);
        GumboArena::Cancel cancel;
        GumboArena::Budget budget;
        budget.cancel = &cancel;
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
            cancel.cancel();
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
}

// Each parse of an arena is a run of its own: one that the app's quitting ended, here at
// an allocation, leaves nothing behind that ends the next. The quitting signals the held
// run's thread before it lets the gate go, so the run's handler has always left its word
// to stop by the time the run ends: a word kept for the next run would end it at once.
TEST(GumboArena, ParsesAgainAfterARunWasEnded)
{
    const std::size_t block = 64 << 10;
    ParseGate gate(block);
    GumboArena arena;
    std::atomic<bool> parsed { true };
    std::thread run([&] { parsed = arena.parse(ParseGate::pageWithSlowText(100, block)) != nullptr; });
    gate.waitUntilHeld();
    GumboArena::endAllRuns();
    gate.stepsAtEnd();
    run.join();
    EXPECT_FALSE(parsed);
    const std::string page = body("<p>后</p>");
    GumboOutput* output = arena.parse(page);
    ASSERT_TRUE(output) << "the next run gave nothing";
    EXPECT_EQ(HtmlOutline::of(*output), GumboReference::of(page).outline);
}

// A run past its deadline ends where it is, without waiting for its next allocation: the
// deadline is a timer of the run's thread. Here the run is held at an allocation, with
// half a buffer of text to go before its next one, until its deadline has passed. A run
// that comes to that allocation only after its deadline (on a busy machine) is never
// held and shows nothing: it is tried again with twice the time, up to the gate's limit.
TEST(GumboArena, EndsARunAtItsDeadlineBeforeItsNextAllocation)
{
    const std::size_t block = 64 << 10;
    const std::string page = ParseGate::pageWithSlowText(100, block);
    const std::chrono::steady_clock::duration longest = ParseGate::waitLimit;
    for (std::chrono::steady_clock::duration time = std::chrono::milliseconds(100);; time = std::min(2 * time, longest)) {
        auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
        SCOPED_TRACE("a budget of " + std::to_string(milliseconds) + " ms");
        ParseGate gate(block);
        GumboArena::Budget budget = HtmlDocument::defaultBudget();
        budget.time = time;
        GumboArena arena(budget);
        std::atomic<bool> parsed { true };
        std::thread run([&] { parsed = arena.parse(page) != nullptr; });
        std::optional<std::size_t> held = gate.waitUntilHeldOrEnded();
        if (!held) {
            run.join();
            if (::testing::Test::HasFailure())
                return;
            if (time == longest) {
                ADD_FAILURE() << "no run came to its allocation of " << block << " bytes within " << milliseconds << " ms";
                return;
            }
            continue;
        }
        gate.waitUntilHeldRunIsPastItsDeadline();
        gate.release();
        std::size_t steps = gate.stepsAtEnd();
        run.join();
        EXPECT_FALSE(parsed);
        EXPECT_EQ(steps, *held) << "the run went on to its next allocation";
        return;
    }
}

namespace {

// A handler of the process's own, as another part of a program installs one: it counts
// its entries and exits, and stays until the test lets it finish (or for the gate's
// limit).
std::atomic<int> g_otherHandlerEntries { 0 };
std::atomic<int> g_otherHandlerExits { 0 };
std::atomic<bool> g_otherHandlerMayFinish { false };

void otherHandler(int)
{
    ++g_otherHandlerEntries;
    timespec start {}, now {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while (!g_otherHandlerMayFinish.load() && now.tv_sec - start.tv_sec < ParseGate::waitLimit.count());
    ++g_otherHandlerExits;
}

// Whether the signal waits on the thread, held back: pending and blocked there, as the
// kernel shows the thread.
bool heldBackOn(pid_t thread, int signal)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    unsigned long long pending = 0, blocked = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigPnd:", 0) == 0)
            pending = std::strtoull(line.c_str() + 7, nullptr, 16);
        if (line.rfind("SigBlk:", 0) == 0)
            blocked = std::strtoull(line.c_str() + 7, nullptr, 16);
    }
    unsigned long long bit = 1ull << (signal - 1);
    return (pending & bit) && (blocked & bit);
}

}

// No other handler runs beneath the run's own, whose jump would leave it half way: the
// process's other signals wait on the run's thread for the length of the run and are
// delivered as it ends. Here another handler's signal comes while the run is in its
// slow text, and the run is then asked to end; that handler stays until then, and
// finishes.
TEST(GumboArena, HoldsBackOtherSignalsForTheLengthOfARun)
{
    struct sigaction counting {}, previous {};
    counting.sa_handler = &otherHandler;
    sigemptyset(&counting.sa_mask);
    sigaction(SIGUSR1, &counting, &previous);
    const std::size_t block = 256 << 10;
    const std::string page = ParseGate::pageWithSlowText(10000, block);
    for (bool everyRun : { false, true }) {
        SCOPED_TRACE(everyRun ? "every run ended" : "cancelled");
        g_otherHandlerEntries = 0;
        g_otherHandlerExits = 0;
        g_otherHandlerMayFinish = false;
        ParseGate gate(block);
        GumboArena::Cancel cancel;
        GumboArena::Budget budget;
        budget.cancel = &cancel;
        GumboArena arena(budget);
        std::atomic<pid_t> thread { 0 };
        std::thread run([&] {
            thread = gettid();
            arena.parse(page);
        });
        gate.waitUntilHeld();
        gate.release();
        gate.waitUntilGoneOn();
        pthread_kill(run.native_handle(), SIGUSR1);
        // The signal is either held back on the run's thread or in its handler there.
        auto limit = std::chrono::steady_clock::now() + ParseGate::waitLimit;
        while (g_otherHandlerEntries == 0 && !heldBackOn(thread, SIGUSR1) && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        EXPECT_TRUE(g_otherHandlerEntries > 0 || heldBackOn(thread, SIGUSR1)) << "the signal reached neither the handler nor the run's thread";
        if (everyRun)
            GumboArena::endAllRuns();
        else
            cancel.cancel();
        g_otherHandlerMayFinish = true;
        run.join();
        EXPECT_EQ(g_otherHandlerEntries, 1) << "the other signal was lost";
        EXPECT_EQ(g_otherHandlerExits, 1) << "the other handler was left half way";
    }
    sigaction(SIGUSR1, &previous, nullptr);
}
