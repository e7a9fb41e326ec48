#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A user without root's rights, for faults that only such a user meets (a folder it may
// not read or write; root may do both anywhere). When the tests run as root that is
// nobody, reached through setpriv (util-linux) for a command and setresuid in this
// process; otherwise the tests' own user already is one.
class WithoutRootRights {
public:
    // Whether such a user can be had here; when not, `why` says why.
    static bool available(std::string& why);
    // The user's ids, to give it a folder of its own.
    static uid_t uid();
    static gid_t gid();
    // The command, run as that user.
    static std::vector<std::string> command(std::vector<std::string> arguments);
    // Makes this process that user for good: for a child of the test (a death test's).
    static bool become();
};

}
