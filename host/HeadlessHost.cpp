#include "host/HeadlessHost.h"

#include "host/AppLauncher.h"
#include "host/HostOptions.h"
#include "host/ScriptParser.h"
#include "host/ScriptRunner.h"
#include "host/ServiceConsole.h"
#include "host/StopSignals.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <ostream>

namespace host {

using namespace platform;

int runHeadless(const HostOptions& options, std::ostream& out, std::ostream& err)
{
    // A broken script is reported before the app starts.
    auto script = ScriptParser::parseFile(options.scriptPath);
    if (!script.ok()) {
        err << "tallowick: " << script.error << std::endl;
        return 2;
    }
    RunLoop::main().useManualClock(std::chrono::system_clock::now());
    // A stop request ends the loop's waits; the runner then stops after the step under
    // way and the run ends in order, like any other.
    StopSignals signals([](int) { RunLoop::main().quit(); });
    AppLauncher::configureEnvironment(options);
    ServiceConsole console(out);
    ServiceConsole::placeDevice();
    AppLauncher::installImageFetcher();
    if (!AppLauncher::launch())
        out << "tallowick: the app has no delegate yet; showing an empty window" << std::endl;
    ScriptRunner::settle();
    ServiceConsole::answerRemoteNotificationRegistration();

    ScriptRunner::Options runnerOptions;
    runnerOptions.shotsDirectory = options.shotsDirectory.empty() ? "shots" : options.shotsDirectory;
    runnerOptions.scale = AppEnvironment::shared().device().scale;
    runnerOptions.log = &out;
    runnerOptions.smsCode = [&console] { return console.lastSmsCode(); };
    ScriptRunner runner(runnerOptions);
    ScriptResult result = runner.run(script.steps);
    AppLauncher::shutDown();
    if (result.stopped) {
        // Asked to stop is not a failure of the script.
        out << "tallowick: stopped by " << StopSignals::name(signals.received()) << " at " << result.message << std::endl;
        return 0;
    }
    if (!result.ok) {
        err << "tallowick: stopped at " << result.message << std::endl;
        return 1;
    }
    out << "tallowick: " << script.steps.size() << " steps done; shots in " << runnerOptions.shotsDirectory << std::endl;
    return 0;
}

}
