/*
 * Supplies a user without root's rights. When the tests are not root, that is the current user and
 * every call passes through unchanged. As root it is nobody, reached by prefixing a command with
 * setpriv or by dropping this process's ids. available tries the drop in a forked child, so the
 * test process keeps root.
 */
#include "tests/support/WithoutRootRights.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

bool runningAsRoot() { return ::geteuid() == 0; }

}

uid_t WithoutRootRights::uid()
{
    if (!runningAsRoot())
        return ::geteuid();
    const passwd* nobody = ::getpwnam("nobody");
    // With no nobody entry in the user database, a fixed fallback id is used.
    return nobody ? nobody->pw_uid : 65534;
}

gid_t WithoutRootRights::gid()
{
    if (!runningAsRoot())
        return ::getegid();
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

bool WithoutRootRights::available(std::string& why)
{
    if (!runningAsRoot())
        return true;
    if (::access(kSetpriv, X_OK) != 0) {
        why = "the tests run as root and there is no setpriv (util-linux) to run the app as nobody";
        return false;
    }
    // A container may withhold the right to change users even from root.
    pid_t child = ::fork();
    // The child tries become and reports the outcome through its exit status, leaving the test
    // process's own ids untouched.
    if (child == 0)
        ::_exit(become() ? 0 : 1);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the tests run as root and cannot become nobody here (no right to change users)";
        return false;
    }
    return true;
}

std::vector<std::string> WithoutRootRights::command(std::vector<std::string> arguments)
{
    if (!runningAsRoot())
        return arguments;
    std::vector<std::string> command { kSetpriv, "--reuid=" + std::to_string(uid()), "--regid=" + std::to_string(gid()),
        "--clear-groups", "--" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool WithoutRootRights::become()
{
    if (!runningAsRoot())
        return true;
    gid_t group = gid();
    uid_t user = uid();
    // Groups first, then group ids, then user ids: once the user id is dropped, the process may no
    // longer change its groups. The final check catches a drop that reported success without
    // taking effect.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 && ::setresuid(user, user, user) == 0
        && ::geteuid() == user;
}

}
