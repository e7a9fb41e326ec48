#include "host/AppLauncher.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"
#include "tests/support/ParseGate.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::ParseGate;

// Quitting while a page is being parsed: the parse ends where it is before the run waits
// for the work off the main loop, which would otherwise wait for the whole page.
TEST(ShutDown, EndsAPageParseUnderWay)
{
    GumboArena::Budget budget = WebView::parseBudget();
    budget.time = GumboArena::Budget {}.time; // only the gate decides
    WebView::setParseBudget(budget);
    const std::size_t block = 64 << 10;
    ParseGate gate(block);
    auto web = std::make_shared<WebView>(Rect { 0, 0, 320, 480 });
    web->loadHTMLString(ParseGate::pageWithSlowText(2000, block));
    RunLoop::main().runUntilIdle();
    std::size_t held = gate.waitUntilHeld();
    host::AppLauncher::shutDown();
    gate.release();
    EXPECT_EQ(gate.stepsAtEnd(), held) << "the parse went on past the gate";
    EXPECT_TRUE(web->request().url.empty()) << "nothing of the page was shown";
}
