#include "host/AppLauncher.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"
#include "tests/support/ParseGate.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using testing_support::ParseGate;

// Quitting ends the page parses it would otherwise wait for, before it waits for the work
// off the main loop: one under way, wherever it is, and one handed off the main loop
// whose thread has not begun it yet, which ends as it begins. Each is held at a gate
// until quitting has returned, unless quitting ends it.
TEST(ShutDown, EndsThePageParsesItWouldWaitFor)
{
    const GumboArena::Budget saved = WebView::parseBudget();
    GumboArena::Budget budget = saved;
    budget.time = GumboArena::Budget {}.time; // only the gate decides
    WebView::setParseBudget(budget);
    const std::size_t block = 64 << 10;
    for (bool begun : { true, false }) {
        SCOPED_TRACE(begun ? "under way" : "handed off, not begun");
        std::optional<ParseGate> gate;
        if (begun)
            gate.emplace(block);
        else
            gate.emplace(ParseGate::BeforeTheRun {});
        auto web = std::make_shared<WebView>(Rect { 0, 0, 320, 480 });
        web->loadHTMLString(ParseGate::pageWithSlowText(2000, block));
        RunLoop::main().runUntilIdle();
        std::size_t held = gate->waitUntilHeld();
        host::AppLauncher::shutDown();
        EXPECT_TRUE(gate->hasEnded()) << "quitting went on without ending the parse";
        gate->release();
        EXPECT_EQ(gate->stepsAtEnd(), held) << "the parse went on past the gate";
    }
    WebView::setParseBudget(saved);
}
