/*
 * Keeps one process-wide text. When the host's backend has both functions set, reads and writes go
 * through it; otherwise they go through the in-memory copy.
 */
#include "platform/ui/Pasteboard.h"

namespace platform {

Pasteboard& Pasteboard::generalPasteboard()
{
    static Pasteboard general;
    return general;
}

std::optional<std::string> Pasteboard::string() const
{
    if (hasBackend())
        return m_backend.read();
    return m_string;
}

void Pasteboard::setString(std::string text)
{
    if (hasBackend())
        m_backend.write(text);
    else
        m_string = std::move(text);
}

void Pasteboard::clear()
{
    if (hasBackend())
        m_backend.write({});
    // The memory copy is dropped even when a backend is in use.
    m_string.reset();
}

}
