#pragma once

#include "platform/foundation/Values.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// A record that can be written to a keyed archive. Decoding makes the class by the
// name it was written under, so every archivable class registers a factory.
class Archivable {
public:
    virtual ~Archivable() = default;
    virtual std::string archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver&) const = 0;
    virtual void initWithCoder(KeyedUnarchiver&) = 0;
};

// Writes records under keys. Values keep their JSON kind; a key never written is
// "nothing", which stays apart from a JSON null.
class KeyedArchiver {
public:
    void encodeValue(const std::string& key, const OptionalValue& value);
    void encodeRecord(const std::string& key, const std::shared_ptr<const Archivable>& record);
    void encodeRecordList(const std::string& key, const std::vector<std::shared_ptr<const Archivable>>& records);

    // The archive's bytes with a record, or a plain value, as its root.
    static std::string archivedData(const Archivable& root);
    static std::string archivedDataWithRootValue(const Value& root);
    static bool archiveRootObjectToFile(const Archivable& root, const std::string& path);

private:
    static Value encodeRecordBody(const Archivable& record);
    Value m_fields = Value::object();
};

class KeyedUnarchiver {
public:
    using Factory = std::function<std::shared_ptr<Archivable>()>;
    static void registerClass(const std::string& name, Factory factory);

    OptionalValue decodeValue(const std::string& key) const;
    std::shared_ptr<Archivable> decodeRecord(const std::string& key) const;
    std::vector<std::shared_ptr<Archivable>> decodeRecordList(const std::string& key) const;
    bool containsKey(const std::string& key) const { return m_fields.contains(key); }

    // Nothing for missing, damaged or unknown-class data.
    static std::shared_ptr<Archivable> unarchiveObjectWithData(const std::string& data);
    static OptionalValue unarchiveRootValueWithData(const std::string& data);
    static std::shared_ptr<Archivable> unarchiveObjectWithFile(const std::string& path);

private:
    explicit KeyedUnarchiver(Value fields) : m_fields(std::move(fields)) {}
    static std::shared_ptr<Archivable> decodeRecordBody(const Value& body);
    static std::map<std::string, Factory>& registry();
    Value m_fields;
};

// Registers a class's factory at start-up: `static ArchiveRegistration<Foo> r("Foo");`
template<typename T>
struct ArchiveRegistration {
    explicit ArchiveRegistration(const char* name)
    {
        KeyedUnarchiver::registerClass(name, [] { return std::make_shared<T>(); });
    }
};

}
