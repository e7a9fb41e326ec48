/*
 * Runs the server from the command line: it reads the options into a ServerOptions, blocks SIGINT
 * and SIGTERM, routes every log line through one ConsoleLog, starts the server and then waits in
 * sigwait until one of those signals arrives, when it stops the server. The exit status is 2 for
 * bad arguments, 1 when the server cannot start, and 0 after --help or a signalled stop.
 */
#include "tools/standin-server/standin/ConsoleLog.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void printUsage()
{
    std::cerr << "usage: tallowick-standin [--host ADDRESS] [--port N] [--data-dir DIR] [--seed-dir DIR]\n"
                 "                         [--no-device-binding] [--quiet]\n"
                 "  --host               address to listen on (default 127.0.0.1)\n"
                 "  --port               port to listen on (default 8818; 0 for any free port)\n"
                 "  --data-dir           folder of the SQLite database (default ./standin-data)\n"
                 "  --seed-dir           folder of the sample JSON files (default: the repository's)\n"
                 "  --no-device-binding  let one device hold several accounts and log in anywhere\n"
                 "  --quiet              no line per request (SMS codes are still printed)\n";
}

bool parsePort(const char* text, int& port)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Trailing characters ("80x") and values outside 0..65535 are refused; 0 passes through and
    // asks for any free port.
    if (!end || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

}

int main(int argc, char** argv)
{
    standin::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A flag that needs a value but comes last fails hasValue and falls through to the usage
        // branch.
        bool hasValue = i + 1 < argc;
        if (argument == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (argument == "--port" && hasValue) {
            if (!parsePort(argv[++i], options.port)) {
                std::cerr << "bad port\n";
                return 2;
            }
        } else if (argument == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (argument == "--seed-dir" && hasValue) {
            options.seedDir = argv[++i];
        } else if (argument == "--no-device-binding") {
            options.bindDevices = false;
        } else if (argument == "--quiet") {
            options.logRequests = false;
        } else {
            printUsage();
            // Any other argument, --help included, prints usage; only --help exits with 0.
            return argument == "--help" ? 0 : 2;
        }
    }

    // The signals are taken by sigwait below, so every thread must block them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask is set before the server starts, so any threads it creates inherit it and the
    // signals are left for sigwait rather than ending the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Every line goes through one log that never waits for standard output, so that a
    // pipe nobody reads stalls neither the requests nor the stop.
    standin::ConsoleLog console("[standin] ");
    // The lambda holds console by reference; console is declared before server and so outlives it.
    options.log = [&console](const std::string& line) { console.write(line); };
    standin::StandinServer server(options);
    if (!server.start()) {
        std::cerr << "tallowick-standin: " << server.startProblem() << "\n";
        return 1;
    }
    // server.port() is printed rather than options.port, so a requested port of 0 shows the port
    // actually used.
    console.write("serving http://" + options.host + ":" + std::to_string(server.port()) + "/app188/ with data in "
        + options.dataDir.string());
    int received = 0;
    // Blocks until SIGINT or SIGTERM is pending.
    sigwait(&signals, &received);
    console.write("stopping");
    server.stop();
    return 0;
}
