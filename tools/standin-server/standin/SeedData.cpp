#include "tools/standin-server/standin/SeedData.h"

#include "tools/standin-server/standin/Money.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace standin {

namespace {

using nlohmann::json;

// The file's value when it reads as JSON of the expected type; nothing, with the reason
// in `problem`, otherwise.
std::optional<json> readJson(const std::filesystem::path& file, json::value_t expected, std::string& problem)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Parsing takes any depth without recursing, but copying, writing and walking a value
    // recurse once per level: a value nested too deep is never kept.
    bool tooDeep = false;
    json value = json::parse(
        in,
        [&tooDeep](int depth, json::parse_event_t event, json&) {
            // An object or array starts at its parent's depth: the outermost at 0.
            if (depth >= SeedData::maxDepth && (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
                tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep) {
        problem = file.string() + " is nested deeper than " + std::to_string(SeedData::maxDepth) + " levels";
        return std::nullopt;
    }
    if (value.is_discarded() || value.type() != expected) {
        problem = file.string() + " is not the expected JSON";
        return std::nullopt;
    }
    return value;
}

const json* findById(const json& list, std::int64_t id)
{
    for (const json& entry : list) {
        auto it = entry.find("id");
        if (it != entry.end() && it->is_number_integer() && it->get<std::int64_t>() == id)
            return &entry;
    }
    return nullptr;
}

// "0.1;0.05;0.02": the share of a friend's earnings for levels one to three.
std::array<double, 3> parseRates(const json& config)
{
    std::array<double, 3> rates {};
    auto it = config.find("friendShareRate");
    if (it == config.end() || !it->is_string())
        return rates;
    std::istringstream in(it->get<std::string>());
    std::string part;
    for (size_t level = 0; level < rates.size() && std::getline(in, part, ';'); ++level) {
        try {
            double rate = std::stod(part);
            rates[level] = rate >= 0 && rate < 1 ? rate : 0;
        } catch (const std::exception&) {
            rates[level] = 0;
        }
    }
    return rates;
}

// What is wrong with the stand-in's own settings; empty when nothing is.
std::string readSettings(const json& standin, SeedData& seed)
{
    StandinSettings& s = seed.settings;
    // The JSON library tells a missing key or a value of the wrong type only by throwing.
    try {
        s.registerBonusFen = Money::fen(standin.at("registerBonus").get<double>());
        s.registerBonusTitle = standin.at("registerBonusTitle").get<std::string>();
        s.drawsForNewAccount = standin.at("drawsForNewAccount").get<int>();
        s.pageSize = std::max(1, standin.at("pageSize").get<int>());
        s.smsCodeLifetime = std::chrono::seconds(standin.at("smsCodeLifetimeSeconds").get<int>());
        s.smsCodeAttempts = standin.at("smsCodeAttempts").get<int>();
        s.resetWindow = std::chrono::seconds(standin.at("resetWindowSeconds").get<int>());
        s.mallPointsPerYuan = standin.at("mallPointsPerYuan").get<int>();
        for (const json& prize : standin.at("lotteryPrizes"))
            s.lotteryPrizesFen.push_back(Money::fen(prize.get<double>()));
        s.lotteryWeights = standin.at("lotteryWeights").get<std::vector<int>>();
        seed.inviteBonusFen = Money::fen(seed.config.value("inviteLijin", 0.0));
    } catch (const json::exception& error) {
        return "standin.json: " + std::string(error.what());
    }
    // The wheel has nine prizes; the app reads the draw's result as an index into them.
    if (s.lotteryPrizesFen.size() != 9 || s.lotteryWeights.size() != 9)
        return "standin.json: the draw needs nine prizes and nine weights";
    int weightSum = 0;
    for (int weight : s.lotteryWeights) {
        if (weight < 0 || weight > 1000000)
            return "standin.json: a draw weight is out of range";
        weightSum += weight;
    }
    if (weightSum == 0)
        return "standin.json: the draw weights are all zero";
    return {};
}

// What the sample files lack that the actions need; empty when they lack nothing.
std::string checkContent(const SeedData& seed)
{
    for (const json& item : seed.items) {
        if (!item.is_object() || !item.contains("id") || !item.contains("price"))
            return "items.json: every item needs an id and a price";
    }
    if (!seed.mall.value("appCallScheme", json()).is_string() || !seed.mall.value("goods", json()).is_array())
        return "mall.json: the mall needs its app-call scheme and its goods";
    for (const json& goods : seed.mall.at("goods")) {
        if (!goods.is_object() || !goods.value("id", json()).is_number_integer() || !goods.value("title", json()).is_string()
            || !goods.value("credits", json()).is_number_integer())
            return "mall.json: every goods needs an id, a title and its credits";
    }
    return {};
}

}

std::optional<SeedData> SeedData::load(const std::filesystem::path& folder, std::string& problem)
{
    SeedData seed;
    const struct {
        json* value;
        const char* file;
        json::value_t type;
    } files[] = {
        { &seed.config, "config.json", json::value_t::object },
        { &seed.missions, "missions.json", json::value_t::array },
        { &seed.apps, "apps.json", json::value_t::array },
        { &seed.hotAppads, "hot_appads.json", json::value_t::object },
        { &seed.ads, "ads.json", json::value_t::array },
        { &seed.shareTasks, "share_tasks.json", json::value_t::array },
        { &seed.items, "items.json", json::value_t::array },
        { &seed.messages, "messages.json", json::value_t::array },
        { &seed.mall, "mall.json", json::value_t::object },
    };
    for (const auto& file : files) {
        std::optional<json> value = readJson(folder / file.file, file.type, problem);
        if (!value)
            return std::nullopt;
        *file.value = std::move(*value);
    }
    std::optional<json> standin = readJson(folder / "standin.json", json::value_t::object, problem);
    if (!standin)
        return std::nullopt;
    problem = readSettings(*standin, seed);
    if (problem.empty())
        problem = checkContent(seed);
    if (!problem.empty())
        return std::nullopt;
    seed.shareRates = parseRates(seed.config);
    return seed;
}

const nlohmann::json* SeedData::app(std::int64_t id) const
{
    return findById(apps, id);
}

const nlohmann::json* SeedData::ad(std::int64_t id) const
{
    return findById(ads, id);
}

}
