/*
 * Implements the shape checks on replies. Each returns null or nothing instead of failing. Any
 * pointer it returns points into the value passed in, so it lives only as long as that value.
 */
#include "server/ReplyReader.h"

using platform::OptionalValue;
using platform::Value;

const Value* ReplyReader::object(const OptionalValue& reply)
{
    return reply && reply->is_object() ? &*reply : nullptr;
}

const Value* ReplyReader::objectAt(const Value* object, const std::string& key)
{
    if (!object || !object->is_object())
        return nullptr;
    auto found = object->find(key);
    return found != object->end() && found->is_object() ? &*found : nullptr;
}

OptionalValue ReplyReader::value(const Value* object, const std::string& key)
{
    if (!object || !object->is_object())
        return std::nullopt;
    auto found = object->find(key);
    if (found == object->end())
        return std::nullopt;
    return *found;
}

const Value* ReplyReader::arrayAt(const Value& object, const std::string& key)
{
    // Shared by every call. Both {} and {"k": null} give this empty array, while {"k": 3} gives
    // null.
    static const Value empty = Value::array();
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return &empty;
    return found->is_array() ? &*found : nullptr;
}
