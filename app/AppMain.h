#pragma once

// Runs the application: launches it with an AppDelegate and runs the main loop until it
// is told to quit. The host's main calls this.
int AppMain(int argc, char** argv);
