#pragma once

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Values.h"

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// How one field of a response model is read from a reply record.
//
// Double     a number; missing or null gives 0, a text gives its leading number.
// Value      the JSON value as received, numbers included; missing or null gives nothing.
// RawValue   the JSON value as received; missing gives nothing, JSON null stays JSON null.
// Int        a 32-bit integer cut toward zero and saturated; anything unreadable gives 0.
// Float      a single-precision number read like Double.
// RecordList models built from the JSON objects of an array (a single object gives a list
//            of one, other elements are skipped); anything else gives an empty list.
// Record     one model built from the value, whatever it is (an empty model when it is
//            not an object).
enum class FieldKind {
    Double,
    Value,
    RawValue,
    Int,
    Float,
    RecordList,
    Record,
};

namespace FieldTableDetail {

// The value under the first of the keys that the record holds, or null when it holds none.
// The record must be a JSON object.
const platform::Value* find(const platform::Value& record, const std::string& key, const std::vector<std::string>& aliases);

// The value under the key, or nothing when it is missing or JSON null.
platform::OptionalValue objectOrNil(const std::string& key, const platform::Value& dictionary);

template<typename T>
class Access {
public:
    virtual ~Access() = default;
    virtual void fill(T&, const platform::Value* found) const = 0;
    virtual void addTo(const T&, platform::Value& dictionary, const std::string& key) const = 0;
    virtual void encode(const T&, platform::KeyedArchiver&, const std::string& key) const = 0;
    virtual void decode(T&, const platform::KeyedUnarchiver&, const std::string& key) const = 0;
    virtual void copy(const T& from, T& to) const = 0;
};

template<typename T, typename Number, typename Read>
class NumberAccess final : public Access<T> {
public:
    NumberAccess(Number T::*member, Read read)
        : m_member(member)
        , m_read(read)
    {
    }
    void fill(T& model, const platform::Value* found) const override { model.*m_member = found ? m_read(*found) : Number {}; }
    void addTo(const T& model, platform::Value& dictionary, const std::string& key) const override { dictionary[key] = model.*m_member; }
    void encode(const T& model, platform::KeyedArchiver& coder, const std::string& key) const override { coder.encodeValue(key, platform::Value(model.*m_member)); }
    void decode(T& model, const platform::KeyedUnarchiver& coder, const std::string& key) const override
    {
        auto value = coder.decodeValue(key);
        model.*m_member = value ? m_read(*value) : Number {};
    }
    void copy(const T& from, T& to) const override { to.*m_member = from.*m_member; }

private:
    Number T::*m_member;
    Read m_read;
};

template<typename T>
class ValueAccess final : public Access<T> {
public:
    ValueAccess(platform::OptionalValue T::*member, bool keepNull)
        : m_member(member)
        , m_keepNull(keepNull)
    {
    }
    void fill(T& model, const platform::Value* found) const override
    {
        if (found && (m_keepNull || !found->is_null()))
            model.*m_member = *found;
        else
            model.*m_member = std::nullopt;
    }
    void addTo(const T& model, platform::Value& dictionary, const std::string& key) const override
    {
        if (const auto& value = model.*m_member)
            dictionary[key] = *value;
    }
    void encode(const T& model, platform::KeyedArchiver& coder, const std::string& key) const override { coder.encodeValue(key, model.*m_member); }
    void decode(T& model, const platform::KeyedUnarchiver& coder, const std::string& key) const override { model.*m_member = coder.decodeValue(key); }
    void copy(const T& from, T& to) const override { to.*m_member = from.*m_member; }

private:
    platform::OptionalValue T::*m_member;
    bool m_keepNull;
};

template<typename T, typename C>
class RecordListAccess final : public Access<T> {
public:
    using List = std::vector<std::shared_ptr<C>>;
    explicit RecordListAccess(List T::*member)
        : m_member(member)
    {
    }
    void fill(T& model, const platform::Value* found) const override
    {
        List list;
        if (found && found->is_array()) {
            list.reserve(found->size());
            for (const auto& element : *found)
                if (element.is_object())
                    list.push_back(C::modelObjectWithDictionary(element));
        } else if (found && found->is_object()) {
            list.push_back(C::modelObjectWithDictionary(*found));
        }
        model.*m_member = std::move(list);
    }
    void addTo(const T& model, platform::Value& dictionary, const std::string& key) const override
    {
        platform::Value list = platform::Value::array();
        for (const auto& element : model.*m_member)
            if (element)
                list.push_back(element->dictionaryRepresentation());
        dictionary[key] = std::move(list);
    }
    void encode(const T& model, platform::KeyedArchiver& coder, const std::string& key) const override
    {
        const List& list = model.*m_member;
        coder.encodeRecordList(key, std::vector<std::shared_ptr<const platform::Archivable>>(list.begin(), list.end()));
    }
    void decode(T& model, const platform::KeyedUnarchiver& coder, const std::string& key) const override
    {
        List list;
        for (auto& record : coder.decodeRecordList(key))
            if (auto typed = std::dynamic_pointer_cast<C>(record))
                list.push_back(std::move(typed));
        model.*m_member = std::move(list);
    }
    // The copy gets its own list of the same models: nested models are shared, not copied.
    void copy(const T& from, T& to) const override { to.*m_member = from.*m_member; }

private:
    List T::*m_member;
};

template<typename T, typename C>
class RecordAccess final : public Access<T> {
public:
    explicit RecordAccess(std::shared_ptr<C> T::*member)
        : m_member(member)
    {
    }
    void fill(T& model, const platform::Value* found) const override
    {
        model.*m_member = found ? C::modelObjectWithDictionary(*found) : C::modelObjectWithDictionary(platform::OptionalValue {});
    }
    void addTo(const T& model, platform::Value& dictionary, const std::string& key) const override
    {
        if (const auto& record = model.*m_member)
            dictionary[key] = record->dictionaryRepresentation();
    }
    void encode(const T& model, platform::KeyedArchiver& coder, const std::string& key) const override { coder.encodeRecord(key, model.*m_member); }
    void decode(T& model, const platform::KeyedUnarchiver& coder, const std::string& key) const override
    {
        model.*m_member = std::dynamic_pointer_cast<C>(coder.decodeRecord(key));
    }
    // A single nested model is copied whole, unlike the models of a list.
    void copy(const T& from, T& to) const override
    {
        const auto& record = from.*m_member;
        to.*m_member = record ? record->copyWithZone() : nullptr;
    }

private:
    std::shared_ptr<C> T::*m_member;
};

inline double readDouble(const platform::Value& value) { return platform::Values::doubleValue(value); }
inline std::int32_t readInt(const platform::Value& value) { return platform::Values::intValue(value); }
inline float readFloat(const platform::Value& value) { return platform::Values::floatValue(value); }

}

// One row of a field table: the reply key (and any other keys the reply may use for the
// same field), the member that holds it, and its kind. The dictionary form and the
// archive use the first key only.
template<typename T>
class Field {
public:
    Field(const char* key, double T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, FieldKind::Double, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::NumberAccess<T, double, double (*)(const platform::Value&)>>(member, &FieldTableDetail::readDouble);
    }
    Field(const char* key, std::int32_t T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, FieldKind::Int, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::NumberAccess<T, std::int32_t, std::int32_t (*)(const platform::Value&)>>(member, &FieldTableDetail::readInt);
    }
    Field(const char* key, float T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, FieldKind::Float, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::NumberAccess<T, float, float (*)(const platform::Value&)>>(member, &FieldTableDetail::readFloat);
    }
    Field(const char* key, platform::OptionalValue T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, kind == FieldKind::RawValue ? FieldKind::RawValue : FieldKind::Value, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::ValueAccess<T>>(member, m_kind == FieldKind::RawValue);
    }
    template<typename C>
    Field(const char* key, std::vector<std::shared_ptr<C>> T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, FieldKind::RecordList, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::RecordListAccess<T, C>>(member);
    }
    template<typename C>
    Field(const char* key, std::shared_ptr<C> T::*member, FieldKind kind, std::vector<std::string> aliases = {})
        : Field(key, kind, FieldKind::Record, std::move(aliases))
    {
        m_access = std::make_shared<FieldTableDetail::RecordAccess<T, C>>(member);
    }

    const std::string& key() const { return m_key; }
    const std::vector<std::string>& aliases() const { return m_aliases; }
    FieldKind kind() const { return m_kind; }

    void fill(T& model, const platform::Value& record) const { m_access->fill(model, FieldTableDetail::find(record, m_key, m_aliases)); }
    void addTo(const T& model, platform::Value& dictionary) const { m_access->addTo(model, dictionary, m_key); }
    void encode(const T& model, platform::KeyedArchiver& coder) const { m_access->encode(model, coder, m_key); }
    void decode(T& model, const platform::KeyedUnarchiver& coder) const { m_access->decode(model, coder, m_key); }
    void copy(const T& from, T& to) const { m_access->copy(from, to); }

private:
    // The member's type fixes the kind, except that a value member may keep or drop JSON
    // null; a row that names another kind is a mistake in the table.
    Field(const char* key, [[maybe_unused]] FieldKind written, FieldKind kind, std::vector<std::string> aliases)
        : m_key(key)
        , m_aliases(std::move(aliases))
        , m_kind(kind)
    {
        assert(written == kind);
    }

    std::string m_key;
    std::vector<std::string> m_aliases;
    FieldKind m_kind;
    std::shared_ptr<const FieldTableDetail::Access<T>> m_access;
};

// Every field of one model class, in the order of declaration. The table alone builds a
// model from a reply record, gives its dictionary form, archives it and copies it, so a
// field's key is written once.
template<typename T>
class FieldTable {
public:
    FieldTable(std::initializer_list<Field<T>> fields)
        : m_fields(fields)
    {
    }

    const std::vector<Field<T>>& fields() const { return m_fields; }

    // Sets every field from the record; a record that is not a JSON object leaves the model
    // as it is. Keys the table does not list are ignored.
    void fill(T& model, const platform::Value& record) const
    {
        if (!record.is_object())
            return;
        for (const auto& field : m_fields)
            field.fill(model, record);
    }

    platform::Value dictionary(const T& model) const
    {
        platform::Value dictionary = platform::Value::object();
        for (const auto& field : m_fields)
            field.addTo(model, dictionary);
        return dictionary;
    }

    void encode(const T& model, platform::KeyedArchiver& coder) const
    {
        for (const auto& field : m_fields)
            field.encode(model, coder);
    }

    void decode(T& model, const platform::KeyedUnarchiver& coder) const
    {
        for (const auto& field : m_fields)
            field.decode(model, coder);
    }

    void copy(const T& from, T& to) const
    {
        for (const auto& field : m_fields)
            field.copy(from, to);
    }

private:
    std::vector<Field<T>> m_fields;
};

// The shape that the reply-record family shares: a class-level constructor from any reply
// value, the dictionary form, a text form, keyed archiving under the reply keys and copying.
// A member derives from ResponseModel<Itself>, gives its table in a static `fields()` and
// names its archive class in `archiveClassName()`, defined out of line in its own source
// file next to its ArchiveRegistration (that keeps the registration linked in wherever the
// class is used).
template<typename T>
class ResponseModel : public platform::Archivable {
public:
    using Kind = FieldKind;

    // Never nothing: anything that is not a JSON object gives an empty model.
    static std::shared_ptr<T> modelObjectWithDictionary(const platform::Value& dictionary)
    {
        auto model = std::make_shared<T>();
        model->initWithDictionary(dictionary);
        return model;
    }
    static std::shared_ptr<T> modelObjectWithDictionary(const platform::OptionalValue& dictionary)
    {
        auto model = std::make_shared<T>();
        model->initWithDictionary(dictionary);
        return model;
    }

    void initWithDictionary(const platform::Value& dictionary) { T::fields().fill(self(), dictionary); }
    void initWithDictionary(const platform::OptionalValue& dictionary)
    {
        if (dictionary)
            initWithDictionary(*dictionary);
    }

    platform::Value dictionaryRepresentation() const { return T::fields().dictionary(self()); }
    std::string description() const { return platform::Values::description(dictionaryRepresentation()); }

    static platform::OptionalValue objectOrNilForKey(const std::string& key, const platform::Value& dictionary)
    {
        return FieldTableDetail::objectOrNil(key, dictionary);
    }

    void initWithCoder(platform::KeyedUnarchiver& coder) override { T::fields().decode(self(), coder); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { T::fields().encode(self(), coder); }

    std::shared_ptr<T> copyWithZone() const
    {
        auto copy = std::make_shared<T>();
        T::fields().copy(self(), *copy);
        return copy;
    }

private:
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};
