#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"

namespace platform {

// The file is JSON: {"archive": 1, "root": ENTRY}, where an ENTRY is {"value": V} for a
// plain value, {"record": {"class": NAME, "fields": {KEY: ENTRY}}} for a record, and
// {"records": [RECORD...]} for a list of records.
namespace {
constexpr int formatVersion = 1;

// How many levels the file wraps around a value: the archive object and its root entry;
// for each record its body and its fields, and for a record inside another the entry
// and the list holding it; then the value's own entry. The app's records hold others at
// most three deep (a login reply, its summary, the summary's exchange records); there
// is room for four. The limit on depth is the values' own.
constexpr std::size_t recordNesting = 4;
constexpr std::size_t wrapping = 2 + 2 * recordNesting + 2 * (recordNesting - 1) + 1;

// A value nested deeper than the limit was not written by this app; it reads as nothing.
OptionalValue withinLimit(const Value& value)
{
    if (BoundedJson::nestsTooDeep(value))
        return std::nullopt;
    return value;
}

// A text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes rather
// than failing the whole archive.
std::string serialise(const Value& archive) { return archive.dump(-1, ' ', false, Value::error_handler_t::replace); }
}

void KeyedArchiver::encodeValue(const std::string& key, const OptionalValue& value)
{
    if (!value) {
        m_fields.erase(key);
        return;
    }
    m_fields[key] = Value { { "value", *value } };
}

Value KeyedArchiver::encodeRecordBody(const Archivable& record)
{
    KeyedArchiver inner;
    record.encodeWithCoder(inner);
    return Value { { "class", record.archiveClassName() }, { "fields", std::move(inner.m_fields) } };
}

void KeyedArchiver::encodeRecord(const std::string& key, const std::shared_ptr<const Archivable>& record)
{
    if (!record) {
        m_fields.erase(key);
        return;
    }
    m_fields[key] = Value { { "record", encodeRecordBody(*record) } };
}

void KeyedArchiver::encodeRecordList(const std::string& key, const std::vector<std::shared_ptr<const Archivable>>& records)
{
    Value list = Value::array();
    for (const auto& r : records)
        if (r)
            list.push_back(encodeRecordBody(*r));
    m_fields[key] = Value { { "records", std::move(list) } };
}

std::string KeyedArchiver::archivedData(const Archivable& root)
{
    return serialise(Value { { "archive", formatVersion }, { "root", { { "record", encodeRecordBody(root) } } } });
}

std::string KeyedArchiver::archivedDataWithRootValue(const Value& root)
{
    return serialise(Value { { "archive", formatVersion }, { "root", { { "value", root } } } });
}

bool KeyedArchiver::archiveRootObjectToFile(const Archivable& root, const std::string& path)
{
    return AtomicFile::write(path, archivedData(root));
}

std::map<std::string, KeyedUnarchiver::Factory>& KeyedUnarchiver::registry()
{
    static std::map<std::string, Factory> classes;
    return classes;
}

void KeyedUnarchiver::registerClass(const std::string& name, Factory factory) { registry()[name] = std::move(factory); }

std::shared_ptr<Archivable> KeyedUnarchiver::decodeRecordBody(const Value& body)
{
    if (!body.is_object() || !body.contains("class") || !body["class"].is_string())
        return nullptr;
    auto it = registry().find(body["class"].get<std::string>());
    if (it == registry().end())
        return nullptr;
    auto record = it->second();
    KeyedUnarchiver inner(body.contains("fields") && body["fields"].is_object() ? body["fields"] : Value::object());
    record->initWithCoder(inner);
    return record;
}

OptionalValue KeyedUnarchiver::decodeValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end() || !it->is_object() || !it->contains("value"))
        return std::nullopt;
    return withinLimit((*it)["value"]);
}

std::shared_ptr<Archivable> KeyedUnarchiver::decodeRecord(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end() || !it->is_object() || !it->contains("record"))
        return nullptr;
    return decodeRecordBody((*it)["record"]);
}

std::vector<std::shared_ptr<Archivable>> KeyedUnarchiver::decodeRecordList(const std::string& key) const
{
    std::vector<std::shared_ptr<Archivable>> out;
    auto it = m_fields.find(key);
    if (it == m_fields.end() || !it->is_object() || !it->contains("records") || !(*it)["records"].is_array())
        return out;
    for (const auto& body : (*it)["records"])
        if (auto record = decodeRecordBody(body))
            out.push_back(std::move(record));
    return out;
}

namespace {
Value parseArchive(const std::string& data)
{
    Value parsed = BoundedJson::parseWrapped(data, wrapping);
    if (!parsed.is_object() || !parsed.contains("root") || !parsed["root"].is_object())
        return nullptr;
    return parsed["root"];
}
}

std::shared_ptr<Archivable> KeyedUnarchiver::unarchiveObjectWithData(const std::string& data)
{
    Value root = parseArchive(data);
    if (!root.is_object() || !root.contains("record"))
        return nullptr;
    return decodeRecordBody(root["record"]);
}

OptionalValue KeyedUnarchiver::unarchiveRootValueWithData(const std::string& data)
{
    Value root = parseArchive(data);
    if (!root.is_object() || !root.contains("value"))
        return std::nullopt;
    return withinLimit(root["value"]);
}

std::shared_ptr<Archivable> KeyedUnarchiver::unarchiveObjectWithFile(const std::string& path)
{
    auto data = AtomicFile::read(path);
    if (!data)
        return nullptr;
    return unarchiveObjectWithData(*data);
}

}
