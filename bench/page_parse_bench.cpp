// What the web view's page parse costs on pages written to make gumbo slow or large,
// and on large ordinary ones: for each, with the parse budget the web view uses, how
// long the parse ran (on its own thread in the app; the main loop does not wait for
// it), whether the page was kept or past the budget, the most the parser's arena held
// (gumbo's list of parse errors included), the errors gumbo listed on a page kept, and
// how deep the kept tree is; then how soon each parse ends once cancelled, one run each;
// last, how soon a parse ends once cancelled or ended with every run, over many runs
// cancelled at random moments of the hostile pages (median, 99th percentile, worst).
// Run it beside a CPU load as well: the figures of a busy machine are the ones to state.
//
// Usage: page_parse_bench [samples]   (default 300)

#include "platform/ui/GumboArena.h"
#include "platform/ui/HtmlDocument.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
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

// How long after it was asked a parse of the page ended, asked `after` into it; nothing
// when it was done before.
std::optional<double> msToEnd(const std::string& html, const GumboArena::Budget& budget, Clock::duration after, bool everyRun)
{
    GumboArena::Cancel cancel;
    GumboArena::Budget untimed = budget;
    untimed.time = GumboArena::Budget {}.time;
    untimed.cancel = &cancel;
    std::atomic<bool> done { false };
    Clock::time_point ended;
    std::thread run([&] {
        HtmlDocument::parse(html, untimed);
        ended = Clock::now();
        done = true;
    });
    std::this_thread::sleep_for(after);
    bool finishedFirst = done;
    auto askedAt = Clock::now();
    if (everyRun)
        GumboArena::endAllRuns();
    else
        cancel.cancel();
    run.join();
    if (finishedFirst)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(ended - askedAt).count();
}

}

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::atoi(argv[1]) : 300;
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
        { "1 MB of ordinary paragraphs", [&] { return ordinary().substr(0, 1u << 20); } },
        // Each error gumbo lists holds a copy of the stack of open elements: a stray end
        // tag in each paragraph 50 deep, and elements left open at the end, each an error
        // as it is closed.
        { "1 MB of paragraphs 50 deep, stray </span>", [] { return page(repeated("<div>", 48) + repeated("<p>a <b>b</b> c</span></p>\n", 1u << 20 >> 5)); } },
        { "4 000 <div> never closed", [] { return page(repeated("<div>", 4000) + "end"); } },
        { "a 2 KB page", [] { return page(repeated("<p>a <b>line</b> of text</p>", 80)); } },
    };
    GumboArena::Budget budget = HtmlDocument::defaultBudget();
    std::printf("%-42s %9s %9s %-12s %9s %8s %6s\n", "page", "KB", "parse", "outcome", "arena MB", "errors", "depth");
    for (const auto& [name, make] : pages) {
        std::string html = make();
        auto start = Clock::now();
        auto document = HtmlDocument::parse(html, budget);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        GumboArena arena(budget);
        GumboOutput* output = arena.parse(html);
        std::printf("%-42s %9.0f %7.3f s %-12s %9.1f %8s %6zu\n", name, html.size() / 1024.0, seconds, document ? "kept" : "past budget",
            arena.peakBytes() / 1048576.0, output ? std::to_string(output->errors.length).c_str() : "-", document ? keptDepth(*document) : 0);
        std::fflush(stdout);
    }

    // A newer load, stopLoading or the view's going cancels the parse under way: how long
    // after the cancel the run ended, cancelled 0.6 s into it, without a
    // time budget.
    std::printf("\n%-42s %22s\n", "cancelled 0.6 s into its parse", "ended after the cancel");
    std::vector<std::string> hostile;
    for (const auto& [name, make] : pages) {
        std::string html = make();
        auto ms = msToEnd(html, budget, std::chrono::milliseconds(600), false);
        if (ms)
            std::printf("%-42s %19.3f ms\n", name, *ms);
        else
            std::printf("%-42s %22s\n", name, "(done before)");
        std::fflush(stdout);
        if (ms)
            hostile.push_back(std::move(html));
    }

    // Asked at a random moment of the first 200 ms of a random page that takes longer.
    std::printf("\n%d runs asked to end at random moments %22s %9s %9s %9s\n", samples, "", "median", "99th", "worst");
    std::mt19937 random(31);
    for (bool everyRun : { false, true }) {
        std::vector<double> ended;
        while (static_cast<int>(ended.size()) < samples) {
            const std::string& html = hostile[random() % hostile.size()];
            auto after = std::chrono::microseconds(random() % 200000);
            if (auto ms = msToEnd(html, budget, after, everyRun))
                ended.push_back(*ms);
        }
        std::sort(ended.begin(), ended.end());
        auto at = [&](double share) { return ended[std::min(ended.size() - 1, static_cast<std::size_t>(share * ended.size()))]; };
        std::printf("%-63s %6.3f ms %6.3f ms %6.3f ms\n", everyRun ? "ended with every run (quitting)" : "cancelled (a newer load, stopLoading, the view's going)", at(0.5),
            at(0.99), ended.back());
        std::fflush(stdout);
    }
    return 0;
}
