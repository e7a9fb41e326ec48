/*
 * Turns the offer-wall reply into make-money tiles. It keeps only the walls the local table knows,
 * and gives each one the table's image and title plus the shared rate text.
 */
#include "server/MakeMoneyRequest.h"

#include <cstdint>

using platform::OptionalValue;
using platform::Value;

namespace {

struct Wall {
    std::int64_t id;
    const char* imageName;
    const char* title;
};

// The walls this app has a client for; the server may list others, which get no tile.
constexpr Wall walls[] = {
    { 1, "youmi", "有米捞金任意门" },
    { 2, "duomeng", "多盟捞金任意门" },
    { 5, "dianle", "点乐捞金任意门" },
    { 7, "guomeng", "果盟捞金任意门" },
};

const char* const exchangeRate = "汇率：100积分=1元人民币";

}

DecodedReply<std::optional<std::vector<std::shared_ptr<MakeMoneyMainModel>>>> MakeMoneyRequest::decodeWallReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    // A non-object reply, or a "result" other than 10000, fails the whole reply.
    if (!object || platform::Values::integerValue(ReplyReader::value(object, "result")) != 10000)
        return std::nullopt;
    static const Value noConfig = Value::object();
    const Value* config = ReplyReader::objectAt(object, "config");
    // A missing or non-object "config" reads as an empty object, so the reply succeeds with no
    // tiles. Only a present, non-array "jfqList" fails it.
    const Value* list = ReplyReader::arrayAt(config ? *config : noConfig, "jfqList");
    if (!list)
        return std::nullopt;
    std::vector<std::shared_ptr<MakeMoneyMainModel>> tiles;
    // Tiles follow the server's order: ids [5, 3, 1] give the id-5 tile, then the id-1 tile, and 3
    // is dropped.
    for (const auto& entry : *list) {
        std::int64_t id = platform::Values::integerValue(ReplyReader::value(&entry, "id"));
        for (const auto& wall : walls) {
            if (wall.id != id)
                continue;
            auto tile = std::make_shared<MakeMoneyMainModel>();
            tile->setLeftImageName(wall.imageName);
            tile->setTitleSrting(wall.title);
            tile->setSubTitleString(exchangeRate);
            tile->setModesId(wall.id);
            tiles.push_back(std::move(tile));
        }
    }
    return std::make_tuple(std::optional<std::vector<std::shared_ptr<MakeMoneyMainModel>>>(std::move(tiles)));
}
