#include "tests/e2e/AppAgainstStandin.h"

#include "host/HeadlessHost.h"
#include "host/HostOptions.h"
#include "host/ScriptParser.h"

#include <filesystem>
#include <sstream>

namespace {

using DemoScript = AppAgainstStandin;

}

// The demo that scripts/run plays without a display, through the command's own entry,
// so a screen that changes under it shows here first.
TEST_F(DemoScript, PlaysToTheEndAndWritesEveryShot)
{
    host::HostOptions options;
    options.headless = true;
    options.scriptPath = TALLOWICK_DEMO_SCRIPT;
    options.shotsDirectory = shotsDirectory();
    options.home = m_root + "/demo-home";
    options.serverURL = serverURL();
    std::ostringstream out, err;
    ASSERT_EQ(host::runHeadless(options, out, err), 0) << err.str() << "\n--- console ---\n" << out.str();

    auto script = host::ScriptParser::parseFile(TALLOWICK_DEMO_SCRIPT);
    ASSERT_TRUE(script.ok()) << script.error;
    int shots = 0;
    for (const auto& step : script.steps) {
        if (step.kind != host::ScriptStep::Kind::Shot)
            continue;
        ++shots;
        auto shot = std::make_unique<ShotImage>(shotsDirectory() + "/" + step.text + ".png", 2);
        EXPECT_TRUE(shot->isLoaded()) << step.text;
    }
    EXPECT_GE(shots, 10);
}
