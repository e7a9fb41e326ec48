#pragma once

namespace host {

struct HostOptions;

// `tallowick`: the app in a window of the phone's size. Returns the exit status: 0 when
// the window was closed (by the user, or destroyed from outside) or SIGINT or SIGTERM
// asked the app to stop; 1 when there was no display to open the window on, the
// connection to the display was lost or the display refused a request.
int runDesktop(const HostOptions&);

}
