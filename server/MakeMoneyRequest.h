#pragma once

#include "platform/foundation/Values.h"
#include "server/MakeMoneyMainModel.h"
#include "server/ReplyReader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Asks the server's configuration for the offer walls it enables and turns each known wall
// into a tile of the offer-wall screen.
class MakeMoneyRequest {
public:
    // The tiles in the server's order; nothing when the request failed or the server did not
    // answer with success.
    using TilesBlock = std::function<void(std::optional<std::vector<std::shared_ptr<MakeMoneyMainModel>>> tiles)>;

    // `action` is the configuration action ("getConfig").
    static void MakeMoneyRequestResultWithString(const std::string& action, TilesBlock block);

    // Nothing back: no tiles at all (a failed request, a result other than 10000, or a wall
    // list that is not an array).
    static DecodedReply<std::optional<std::vector<std::shared_ptr<MakeMoneyMainModel>>>> decodeWallReply(const platform::OptionalValue& reply);

    // Kept for the screens that once cached the tiles here; nothing reads it.
    const std::vector<platform::Value>& useDataArray() const { return m_useDataArray; }
    void setUseDataArray(std::vector<platform::Value> value) { m_useDataArray = std::move(value); }

private:
    std::vector<platform::Value> m_useDataArray;
};
