#pragma once

#include "platform/foundation/Values.h"

#include <string>
#include <vector>

namespace platform {

struct BundleInfo {
    std::string shortVersion;   // what users see, e.g. "1.0.0"
    std::string buildVersion;
    std::string executableName;
    std::string identifier;
    std::string displayName;
};

struct DeviceInfo {
    std::string model;
    std::string systemVersion;
    double scale { 2 };
    double screenWidth { 320 };
    double screenHeight { 568 };
    std::vector<std::string> preferredLanguages;
};

// Where the app lives and what it knows of its device. Every value is a setting: first
// the defaults file shipped in resources/, then the user's settings file
// ($TALLOWICK_SETTINGS, else $XDG_CONFIG_HOME/tallowick/settings.json), then the
// environment (TALLOWICK_HOME, TALLOWICK_SERVER_URL, TALLOWICK_KEYCHAIN_DIR,
// TALLOWICK_CLIPBOARD_ANSWER_SECONDS). Tests and the host may change any of them before
// launch. A value out of its bounds is named on the console and the one before it kept.
// Unset, the home and the keychain are tallowick/home and tallowick/keychain in
// $XDG_DATA_HOME (~/.local/share, the user's home folder taken from HOME or, without
// it, the password database); both are empty when the user has no home folder.
class AppEnvironment {
public:
    static AppEnvironment& shared();
    // Reads the settings again from scratch.
    void load();

    const std::string& homeDirectory() const { return m_home; }
    void setHomeDirectory(std::string path) { m_home = std::move(path); }
    const std::string& keychainDirectory() const { return m_keychain; }
    void setKeychainDirectory(std::string path) { m_keychain = std::move(path); }
    // Whether the user named the folder (the user's settings file, the environment, the
    // host's --home) rather than the app taking its own place for it. A folder the user
    // named may hold more than the app's (the user's home folder, /tmp): its mode is the
    // user's to choose.
    bool homeNamedByUser() const { return m_homeNamedByUser; }
    void setHomeNamedByUser(bool named) { m_homeNamedByUser = named; }
    bool keychainNamedByUser() const { return m_keychainNamedByUser; }
    void setKeychainNamedByUser(bool named) { m_keychainNamedByUser = named; }
    const std::string& serverBaseURL() const { return m_serverBaseURL; }
    void setServerBaseURL(std::string url) { m_serverBaseURL = std::move(url); }
    // How long a paste waits for the clipboard's owner to answer (clipboardAnswerSeconds):
    // more than 0 and at most maximumClipboardAnswerSeconds; 0 when no settings gave one.
    double clipboardAnswerSeconds() const { return m_clipboardAnswerSeconds; }
    void setClipboardAnswerSeconds(double seconds) { m_clipboardAnswerSeconds = seconds; }
    static constexpr double maximumClipboardAnswerSeconds = 86'400; // a day
    std::string resourceDirectory() const;
    std::string resourcePath(const std::string& name) const;

    const BundleInfo& bundle() const { return m_bundle; }
    BundleInfo& mutableBundle() { return m_bundle; }
    const DeviceInfo& device() const { return m_device; }
    DeviceInfo& mutableDevice() { return m_device; }

    const std::string& advertisingIdentifier() const { return m_advertisingIdentifier; }
    void setAdvertisingIdentifier(std::string id) { m_advertisingIdentifier = std::move(id); }
    bool advertisingTrackingEnabled() const { return m_trackingEnabled; }
    void setAdvertisingTrackingEnabled(bool on) { m_trackingEnabled = on; }

    // An outside service's key or secret by name (e.g. "sms.appKey"); empty when unset.
    std::string serviceKey(const std::string& name) const;
    void setServiceKey(const std::string& name, std::string value) { m_services[name] = std::move(value); }
    // Any other setting by its key, as read from the files.
    OptionalValue setting(const std::string& key) const;

private:
    AppEnvironment();
    // `source` names the file in what the console is told; `byUser`: the user's
    // settings file, whose folders the user named.
    void apply(const Value& settings, const std::string& source, bool byUser);

    std::string m_home;
    std::string m_keychain;
    bool m_homeNamedByUser { false };
    bool m_keychainNamedByUser { false };
    std::string m_serverBaseURL;
    double m_clipboardAnswerSeconds { 0 };
    BundleInfo m_bundle;
    DeviceInfo m_device;
    std::string m_advertisingIdentifier;
    bool m_trackingEnabled { true };
    Value m_services = Value::object();
    Value m_all = Value::object();
};

}
