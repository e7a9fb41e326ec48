#pragma once

namespace host {

struct HostOptions;

// `tallowick`: the app in a window of the phone's size. Returns the exit status.
int runDesktop(const HostOptions&);

}
