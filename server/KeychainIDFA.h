#pragma once

#include <optional>
#include <string>

// The device identifier sent with every request: a lower-case UUID kept in the keychain,
// so it survives logout and a reinstall. Once stored it never changes.
class KeychainIDFA {
public:
    // The stored identifier; on first use the advertising identifier when tracking is
    // allowed, else a random one, stored before it is returned. Nothing only when no
    // identifier could be made at all.
    static std::optional<std::string> IDFA();
    static std::optional<std::string> getIdfaString();
    // Stores a non-empty text; answers whether it was stored.
    static bool setIdfaString(const std::optional<std::string>& identifier);
    // A new random UUID in lower case (empty when the system gives none).
    static std::string getUUID();
    static void deleteIDFA();
};
