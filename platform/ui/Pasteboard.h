#pragma once

#include <optional>
#include <string>

namespace platform {

// The general pasteboard: one text shared by every screen of the process.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    // Nothing until something is copied.
    const std::optional<std::string>& string() const { return m_string; }
    void setString(std::string text) { m_string = std::move(text); }
    void clear() { m_string.reset(); }

private:
    std::optional<std::string> m_string;
};

}
