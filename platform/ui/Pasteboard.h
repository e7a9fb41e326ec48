#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The general pasteboard: one text shared by every screen of the process. It keeps the
// text itself until the host gives it the desktop's clipboard to use instead, for as
// long as the host's window lives.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    // Nothing until something is copied.
    std::optional<std::string> string() const;
    void setString(std::string text);
    void clear();

    // Where the text goes and comes from instead of this object; the read answers
    // nothing when the clipboard holds no text. Empty functions go back to memory.
    struct Backend {
        std::function<void(const std::string&)> write;
        std::function<std::optional<std::string>()> read;
    };
    void setBackend(Backend backend) { m_backend = std::move(backend); }
    bool hasBackend() const { return m_backend.write && m_backend.read; }

private:
    std::optional<std::string> m_string;
    Backend m_backend;
};

}
