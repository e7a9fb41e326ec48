#pragma once

#include <optional>
#include <string>

namespace platform {

// One app per home: a lock on the file `lock` in the home, held for as long as this
// object lives. The kernel lets go of it when the process ends, however it ends
// (kill -9 included), so a lock left behind never stops the next start. The holder
// writes its process id into the file for the app it turns away. Two apps on one home
// would each rewrite the files from what it read at its start and lose what the other
// saved.
class HomeLock {
public:
    enum class State { Held, InUse, Failed };

    // Takes the home's lock, never waiting for it. The home folder must exist. A link
    // in the lock's place is not followed: Failed, with ELOOP.
    static HomeLock take(const std::string& home);

    HomeLock(HomeLock&& other) noexcept;
    HomeLock& operator=(HomeLock&& other) noexcept;
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;
    ~HomeLock();

    State state() const { return m_state; }
    const std::string& path() const { return m_path; }
    // InUse: the process that holds the home, when its file says.
    std::optional<long> holder() const { return m_holder; }
    // Failed: the cause, as the system gave it.
    int error() const { return m_error; }

private:
    HomeLock() = default;

    int m_fd { -1 };
    State m_state { State::Failed };
    std::string m_path;
    std::optional<long> m_holder;
    int m_error { 0 };
};

}
