// What the web view's page parse costs on pages written to make gumbo slow or large,
// and on large ordinary ones: for each, with the parse budget the web view uses, how
// long the parse ran (on its own thread in the app; the main loop does not wait for
// it), whether the page was kept or past the budget, the most the parser's arena held,
// and how deep the kept tree is; then how soon each parse ends once cancelled. Each
// figure is one run.
//
// Usage: page_parse_bench

#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string page(const std::string& inside) { return "<!DOCTYPE html><html><head><title>record</title></head><body><p>before</p>" + inside; }

std::size_t keptDepth(const HtmlDocument& document)
{
    std::size_t deepest = 0;
    std::vector<std::pair<std::size_t, std::size_t>> stack { { 0, 0 } };
    while (!stack.empty()) {
        auto [index, depth] = stack.back();
        stack.pop_back();
        const auto& node = document.nodes()[index];
        if (node.isElement && depth > deepest)
            deepest = depth;
        for (std::size_t child : node.children)
            stack.push_back({ child, depth + 1 });
    }
    return deepest;
}

}

int main()
{
    auto rounds = [] {
        std::string out;
        int id = 0;
        for (int round = 0; round < 300; ++round) {
            out += "<div>";
            for (int b = 0; b < 60; ++b)
                out += "<b id=" + std::to_string(id++) + ">";
            out += "</div>";
        }
        return out;
    };
    auto ordinary = [] {
        std::string out;
        while (out.size() < (16u << 20) - 200)
            out += "<p class=a>hello <b>world</b> and <a href=/x>a link</a></p>\n";
        return out;
    };
    const std::vector<std::pair<const char*, std::function<std::string()>>> pages = {
        { "100 000 <div>", [] { return page(repeated("<div>", 100000)); } },
        { "<select><iframe></select>, 100 000 <div>", [] { return page("<select><iframe></select>" + repeated("<div>", 100000)); } },
        { "svg, <br>, CDATA opener, 100 000 <div>", [] { return page("<svg><br><![CDATA[" + repeated("<div>", 100000)); } },
        { "100 000 <optgroup>, 100 000 </div>", [] { return page(repeated("<optgroup>", 100000) + repeated("</div>", 100000)); } },
        { "300 x (<div>, 60 <b id=N>, </div>)", [&] { return page(rounds()); } },
        { "<template>, 50 000 <form>", [] { return page("<template>" + repeated("<form>", 50000)); } },
        // Text after a formatting element that lies deep allocates only as its buffer
        // doubles, and gumbo looks for that element through the open ones at each letter.
        { "20 000 <div>, <b>, 1 000 000 letters", [] { return page(repeated("<div>", 20000) + "<b>" + std::string(1000000, 'x')); } },
        // The worst found: a run of text whose buffer has just doubled when the budget
        // runs out would go on as long again before its next allocation.
        { "10 000 <div>, <b>, 10 MB of letters", [] { return page(repeated("<div>", 10000) + "<b>" + std::string(10u << 20, 'x')); } },
        { "60 000 <div>, <b>, 320 KB of letters", [] { return page(repeated("<div>", 60000) + "<b>" + std::string(320u << 10, 'x')); } },
        { "510 <div>, <b>, 16 MB of letters", [] { return page(repeated("<div>", 510) + "<b>" + std::string((16u << 20) - 3000, 'x')); } },
        { "16 MB of ordinary paragraphs", ordinary },
        { "a 2 KB page", [] { return page(repeated("<p>a <b>line</b> of text</p>", 80)); } },
    };
    GumboArena::Budget budget = HtmlDocument::defaultBudget();
    std::printf("%-42s %9s %9s %-12s %9s %6s\n", "page", "KB", "parse", "outcome", "arena MB", "depth");
    for (const auto& [name, make] : pages) {
        std::string html = make();
        auto start = Clock::now();
        auto document = HtmlDocument::parse(html, budget);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        GumboArena arena(budget);
        arena.parse(html);
        std::printf("%-42s %9.0f %7.3f s %-12s %9.1f %6zu\n", name, html.size() / 1024.0, seconds, document ? "kept" : "past budget",
            arena.peakBytes() / 1048576.0, document ? keptDepth(*document) : 0);
        std::fflush(stdout);
    }

    // A newer load, stopLoading or the view's going cancels the parse under way: how long
    // after the cancel the run ended, cancelled 0.6 s into it, without a
    // time budget.
    std::printf("\n%-42s %22s\n", "cancelled 0.6 s into its parse", "ended after the cancel");
    for (const auto& [name, make] : pages) {
        std::string html = make();
        std::atomic<bool> cancelled { false };
        GumboArena::Budget untimed = budget;
        untimed.time = GumboArena::Budget {}.time;
        untimed.cancelled = &cancelled;
        std::atomic<bool> done { false };
        Clock::time_point ended;
        std::thread run([&] {
            HtmlDocument::parse(html, untimed);
            ended = Clock::now();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        bool finishedFirst = done;
        auto cancelledAt = Clock::now();
        GumboArena::cancel(cancelled);
        run.join();
        if (finishedFirst)
            std::printf("%-42s %22s\n", name, "(done before)");
        else
            std::printf("%-42s %19.3f ms\n", name, std::chrono::duration<double, std::milli>(ended - cancelledAt).count());
        std::fflush(stdout);
    }
    return 0;
}
