#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace standin {

// The stand-in's lines on its standard output, written so that they never hold up the
// request that logs them: a line the output cannot take at once (a pipe that nobody
// reads, a terminal on hold) is dropped and counted, and the count is said, once, before
// the first line the output takes again. A reader that has gone makes no signal.
//
// A pipe or a terminal is written through a description of its own opened non-blocking,
// so that the description the stand-in shares with its parent (the shell's terminal)
// keeps its flags; a socket is sent to without waiting; a file is written as it is. The
// output followed is whatever the descriptor leads to at each line: one put in its place
// (dup2) is taken up.
class ConsoleLog {
public:
    // Every line starts with `prefix`.
    explicit ConsoleLog(std::string prefix, int descriptor = 1);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // Safe from any thread; a line longer than a pipe takes at once is cut.
    void write(std::string_view line);

private:
    enum class Way {
        Write, // a file, or a description of our own that never blocks
        WriteWhenReady, // a pipe or terminal that could not be opened anew: written only once it has room
        Send, // a socket
    };

    // Finds how to write to what the descriptor leads to now, when that has changed.
    void follow();
    void closeOwn();
    // True when the output took all of `bytes` at once; what it took of them goes to `taken`.
    bool put(std::string_view bytes, size_t& taken);

    std::string m_prefix;
    int m_source { -1 };
    // What m_source led to when the way was found.
    dev_t m_device { 0 };
    ino_t m_inode { 0 };
    int m_descriptor { -1 };
    bool m_ownDescriptor { false };
    Way m_way { Way::Write };
    std::mutex m_mutex;
    size_t m_dropped { 0 };
    // A line of which only a part went out: the next line starts on a line of its own.
    bool m_lineCut { false };
};

}
