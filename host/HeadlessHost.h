#pragma once

#include <iosfwd>

namespace host {

struct HostOptions;

// `tallowick --headless`: launches the app on the manual clock and plays the script,
// writing the shots. Returns the exit status: 0 when every step was done or SIGINT or
// SIGTERM stopped the run, 1 when a step could not be done, 2 for a script that does
// not read.
int runHeadless(const HostOptions&, std::ostream& out, std::ostream& err);

}
