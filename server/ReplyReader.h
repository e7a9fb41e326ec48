#pragma once

#include "platform/foundation/Values.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// The shape checks that every request operation makes on a server reply before it builds
// anything from it. The server is a peer we do not control: a reply whose top level is not
// an object, or whose list is not an array, is treated like a reply that never came.
class ReplyReader {
public:
    // The reply's object, or null when the reply is nothing or not an object.
    static const platform::Value* object(const platform::OptionalValue& reply);
    // The object under the key, or null when the key is missing or holds anything else.
    static const platform::Value* objectAt(const platform::Value* object, const std::string& key);
    // The value under the key as the server sent it (JSON null included), or nothing when the
    // key is missing or there is no object to read.
    static platform::OptionalValue value(const platform::Value* object, const std::string& key);
    // The array under the key. A missing key or JSON null reads as an empty array (the server
    // leaves out lists it has nothing for); anything else gives null, which the caller treats
    // as a failed request.
    static const platform::Value* arrayAt(const platform::Value& object, const std::string& key);

    // One model per element of the array, in the server's order, each made by `make`.
    template<typename T, typename Make>
    static std::vector<std::shared_ptr<T>> models(const platform::Value& array, Make make)
    {
        std::vector<std::shared_ptr<T>> list;
        list.reserve(array.size());
        for (const auto& element : array)
            list.push_back(make(element));
        return list;
    }
};

// What a reply decoder hands back: the values for the completion, or nothing when the reply
// is to be handled as a failed request.
template<typename... V>
using DecodedReply = std::optional<std::tuple<V...>>;
