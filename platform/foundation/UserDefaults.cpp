/*
 * Keeps one process-wide store whose values are read lazily from a JSON file, layered over an
 * in-memory registration object, and written back whole by synchronize. Every accessor, and the
 * save itself, loads first, so a save before any read still keeps the keys already in the file.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {
UserDefaults*& instance()
{
    // A pointer rather than a static object, so that resetStandard can destroy it and the next
    // standard() builds a fresh store that reads the file again.
    static UserDefaults* defaults = nullptr;
    return defaults;
}
}

UserDefaults& UserDefaults::standard()
{
    if (!instance())
        instance() = new UserDefaults;
    return *instance();
}

void UserDefaults::resetStandard()
{
    delete instance();
    instance() = nullptr;
}

std::string UserDefaults::filePath() const
{
    const auto& env = AppEnvironment::shared();
    // With no bundle identifier the file is app.json in the same folder.
    std::string id = env.bundle().identifier.empty() ? std::string("app") : env.bundle().identifier;
    return env.homeDirectory() + "/Library/Preferences/" + id + ".json";
}

void UserDefaults::loadIfNeeded()
{
    if (m_loaded)
        return;
    // Set before reading, so a missing or damaged file is not tried again: the store starts empty
    // and the next save replaces the file.
    m_loaded = true;
    auto text = AtomicFile::read(filePath());
    if (!text)
        return;
    // The file is one object around the values: the limit is theirs.
    Value parsed = BoundedJson::parseWrapped(*text, 1);
    if (!parsed.is_object()) {
        Log::write("user defaults at " + filePath() + " are damaged or hold a value nested deeper than " + std::to_string(BoundedJson::maximumDepth) + " levels; starting empty");
        return;
    }
    m_values = std::move(parsed);
}

OptionalValue UserDefaults::objectForKey(const std::string& key)
{
    loadIfNeeded();
    // Stored values win over registered ones; a key in neither gives nothing, not JSON null.
    if (auto it = m_values.find(key); it != m_values.end())
        return *it;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

void UserDefaults::setObject(const std::string& key, OptionalValue value)
{
    loadIfNeeded();
    if (!value)
        m_values.erase(key);
    else
        m_values[key] = std::move(*value);
}

void UserDefaults::removeObject(const std::string& key)
{
    loadIfNeeded();
    m_values.erase(key);
}

void UserDefaults::registerDefaults(const Value& dictionary)
{
    if (dictionary.is_object())
        m_registered.update(dictionary);
}

bool UserDefaults::synchronize()
{
    loadIfNeeded();
    // Bad UTF-8 in a text is written as U+FFFD instead of failing the whole store.
    return AtomicFile::write(filePath(), m_values.dump(2, ' ', false, Value::error_handler_t::replace));
}

}
