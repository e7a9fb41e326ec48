/*
 * Builds the app's settings once per process: shared() makes a single instance whose constructor
 * runs load. load starts from folders under the XDG data home, then applies the resource folder's
 * settings.json, then the user's settings file, then environment variables, each later source
 * overriding what came before. apply copies known keys into typed fields and adds each file's
 * whole object to m_all, which setting() looks up by key, while serviceKey reads the merged
 * services table.
 */
#include "platform/foundation/AppEnvironment.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// An unset variable and one set to nothing both come back empty, so callers test empty() for
// either.
std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The user's home folder: HOME, else the password database's entry for the user, as
// other programs find it when HOME is unset; empty when neither has one. Never a folder
// that other users share, such as /tmp: the app keeps the user's account there.
std::string userHome()
{
    std::string home = env("HOME");
    if (!home.empty())
        return home;
    // sysconf may report no size (-1); 16384 bytes are tried then. On ERANGE the buffer doubles
    // (16384, 32768, … 1048576), and a lookup still short at 1 MiB ends with no home.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // A failed lookup, a missing entry or a relative folder all count as no home.
    if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

// An XDG base folder: the variable when it holds an absolute path, else its usual place
// in the user's home folder; empty when the user has no home folder.
std::string xdgFolder(const char* variable, const char* belowHome)
{
    std::string xdg = env(variable);
    // A relative value is ignored as if unset: with XDG_DATA_HOME unset and HOME=/home/u, dataHome
    // gives /home/u/.local/share.
    if (!xdg.empty() && xdg.front() == '/')
        return xdg;
    std::string home = userHome();
    return home.empty() ? std::string() : home + belowHome;
}

std::string dataHome() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string configHome() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

// A paste's wait for the clipboard's owner: some time, and no more than a day (an owner
// silent that long has gone for good).
bool takesAsAnswerSeconds(double seconds) { return seconds > 0 && seconds <= AppEnvironment::maximumClipboardAnswerSeconds; }

// Both log messages use this text, so they state the same range.
std::string answerSecondsRule()
{
    std::ostringstream rule;
    rule << "takes more than 0 and at most " << AppEnvironment::maximumClipboardAnswerSeconds << " seconds";
    return rule.str();
}

Value readSettings(const std::string& path)
{
    // When the file gives no text, the result is an empty object and nothing is logged; only text
    // that parses to no object is reported.
    auto text = AtomicFile::read(path);
    if (!text)
        return Value::object();
    Value parsed = BoundedJson::parse(*text);
    if (!parsed.is_object()) {
        Log::write("settings file " + path + " is not a JSON object of at most " + std::to_string(BoundedJson::maximumDepth) + " levels; ignored");
        return Value::object();
    }
    return parsed;
}

}

AppEnvironment& AppEnvironment::shared()
{
    // Built on the first call; C++ makes this first construction happen once even across threads.
    static AppEnvironment environment;
    return environment;
}

AppEnvironment::AppEnvironment() { load(); }

std::string AppEnvironment::resourceDirectory() const
{
    // The variable, when set, replaces the folder fixed at build time.
    std::string fromEnv = env("TALLOWICK_RESOURCES");
    return fromEnv.empty() ? std::string(TALLOWICK_RESOURCE_DIR) : fromEnv;
}

std::string AppEnvironment::resourcePath(const std::string& name) const { return resourceDirectory() + "/" + name; }

void AppEnvironment::load()
{
    // Without a home folder these stay empty, and the app does not start.
    std::string data = dataHome();
    // For example /home/u/.local/share/tallowick/home; both stay empty when there is no data home.
    m_home = data.empty() ? std::string() : data + "/tallowick/home";
    m_keychain = data.empty() ? std::string() : data + "/tallowick/keychain";
    // Every field is reset first, so a field that no source names keeps these values.
    m_homeNamedByUser = false;
    m_keychainNamedByUser = false;
    m_serverBaseURL.clear();
    m_clipboardAnswerSeconds = 0;
    m_bundle = {};
    m_device = {};
    m_advertisingIdentifier.clear();
    m_trackingEnabled = true;
    m_services = Value::object();
    m_all = Value::object();

    const std::string defaultsFile = resourcePath("settings.json");
    // Applied with byUser false: a home folder named by the defaults file is not counted as the
    // user's choice.
    apply(readSettings(defaultsFile), defaultsFile, false);
    std::string userFile = env("TALLOWICK_SETTINGS");
    // TALLOWICK_SETTINGS, when set, is read instead of the file in the config home.
    if (userFile.empty() && !configHome().empty())
        userFile = configHome() + "/tallowick/settings.json";
    if (!userFile.empty())
        apply(readSettings(userFile), userFile, true);

    // Environment variables come after both files and win over them.
    if (auto v = env("TALLOWICK_HOME"); !v.empty()) {
        m_home = v;
        m_homeNamedByUser = true;
    }
    if (auto v = env("TALLOWICK_SERVER_URL"); !v.empty())
        m_serverBaseURL = v;
    if (auto v = env("TALLOWICK_KEYCHAIN_DIR"); !v.empty()) {
        m_keychain = v;
        m_keychainNamedByUser = true;
    }
    if (auto v = env("TALLOWICK_CLIPBOARD_ANSWER_SECONDS"); !v.empty()) {
        double seconds = 0;
        // The whole text must parse: "2.5s" stops at 's' and is rejected, as are 0 and anything
        // above the maximum.
        auto [end, problem] = std::from_chars(v.data(), v.data() + v.size(), seconds);
        if (problem == std::errc() && end == v.data() + v.size() && takesAsAnswerSeconds(seconds))
            m_clipboardAnswerSeconds = seconds;
        else
            Log::write("TALLOWICK_CLIPBOARD_ANSWER_SECONDS " + answerSecondsRule() + ", not '" + v + "'; ignored");
    }
    // Zero can only mean that no source gave a valid value, since takesAsAnswerSeconds refuses 0.
    if (m_clipboardAnswerSeconds == 0)
        Log::write("no settings file gives clipboardAnswerSeconds (" + defaultsFile + " should): a paste on X11 does not wait for the clipboard's owner");
}

void AppEnvironment::apply(const Value& s, const std::string& source, bool byUser)
{
    // Returns whether it wrote, so a NamedByUser flag follows the last file that actually named
    // that folder.
    auto text = [](const Value& object, const char* key, std::string& out) {
        if (!object.is_object() || !object.contains(key) || !object[key].is_string())
            return false;
        out = object[key].get<std::string>();
        return true;
    };
    // Leaves `out` as it was when the key is absent or not a number.
    auto number = [](const Value& object, const char* key, double& out) {
        if (object.is_object() && object.contains(key) && object[key].is_number())
            out = object[key].get<double>();
    };
    m_all.update(s);
    if (text(s, "homeDirectory", m_home))
        m_homeNamedByUser = byUser;
    if (text(s, "keychainDirectory", m_keychain))
        m_keychainNamedByUser = byUser;
    text(s, "serverBaseURL", m_serverBaseURL);
    // An invalid value is logged and the earlier value is kept.
    if (s.contains("clipboardAnswerSeconds")) {
        const auto& seconds = s["clipboardAnswerSeconds"];
        if (seconds.is_number() && takesAsAnswerSeconds(seconds.get<double>()))
            m_clipboardAnswerSeconds = seconds.get<double>();
        else
            Log::write("settings file " + source + ": clipboardAnswerSeconds " + answerSecondsRule() + ", not " + seconds.dump() + "; ignored");
    }
    if (s.contains("bundle")) {
        const auto& b = s["bundle"];
        text(b, "shortVersion", m_bundle.shortVersion);
        text(b, "buildVersion", m_bundle.buildVersion);
        text(b, "executableName", m_bundle.executableName);
        text(b, "identifier", m_bundle.identifier);
        text(b, "displayName", m_bundle.displayName);
    }
    if (s.contains("device")) {
        const auto& d = s["device"];
        text(d, "model", m_device.model);
        text(d, "systemVersion", m_device.systemVersion);
        number(d, "scale", m_device.scale);
        number(d, "screenWidth", m_device.screenWidth);
        number(d, "screenHeight", m_device.screenHeight);
        // The list is replaced whole, not merged, and entries that are not strings are dropped.
        if (d.is_object() && d.contains("preferredLanguages") && d["preferredLanguages"].is_array()) {
            m_device.preferredLanguages.clear();
            for (const auto& l : d["preferredLanguages"])
                if (l.is_string())
                    m_device.preferredLanguages.push_back(l.get<std::string>());
        }
        text(d, "advertisingIdentifier", m_advertisingIdentifier);
        if (d.is_object() && d.contains("advertisingTrackingEnabled") && d["advertisingTrackingEnabled"].is_boolean())
            m_trackingEnabled = d["advertisingTrackingEnabled"].get<bool>();
    }
    // Merged name by name: a user file can change one service's key and keep the defaults' others.
    if (s.contains("services") && s["services"].is_object())
        for (auto it = s["services"].begin(); it != s["services"].end(); ++it)
            if (it.value().is_string())
                m_services[it.key()] = it.value();
}

std::string AppEnvironment::serviceKey(const std::string& name) const
{
    auto it = m_services.find(name);
    // An unknown name gives an empty string.
    return it != m_services.end() && it->is_string() ? it->get<std::string>() : std::string();
}

OptionalValue AppEnvironment::setting(const std::string& key) const
{
    auto it = m_all.find(key);
    if (it == m_all.end())
        return std::nullopt;
    // Nothing when no settings file had the key; otherwise the value from the later file that gave
    // it.
    return *it;
}

}
