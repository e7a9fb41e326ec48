#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// How the stand-in itself behaves (bonuses, paging, the draw's odds).
struct StandinSettings {
    std::int64_t registerBonusFen { 0 };
    std::string registerBonusTitle;
    int drawsForNewAccount { 0 };
    int pageSize { 10 };
    std::chrono::seconds smsCodeLifetime { 600 };
    int smsCodeAttempts { 5 };
    std::chrono::seconds resetWindow { 600 };
    int mallPointsPerYuan { 100 };
    std::vector<std::int64_t> lotteryPrizesFen;
    std::vector<int> lotteryWeights;
};

// The sample content read from the JSON files of the data folder. It is
// read once at start and never changes; items and messages are copied into
// the database when it is created, since payouts change the items' stock.
struct SeedData {
    nlohmann::json config;
    nlohmann::json missions;
    nlohmann::json apps;
    nlohmann::json hotAppads;
    nlohmann::json ads;
    nlohmann::json shareTasks;
    nlohmann::json items;
    nlohmann::json messages;
    // The points mall's sample site: its app-call scheme and the goods on its home page.
    nlohmann::json mall;
    StandinSettings settings;
    std::array<double, 3> shareRates {};
    std::int64_t inviteBonusFen { 0 };

    // Levels of objects and arrays a file may nest; the sample data needs four.
    static constexpr int maxDepth = 64;

    // Nothing when a file is missing, malformed or nested deeper than maxDepth, or the
    // settings are wrong; `problem` names the file and what is wrong with it then.
    static std::optional<SeedData> load(const std::filesystem::path& folder, std::string& problem);

    const nlohmann::json* app(std::int64_t id) const;
    const nlohmann::json* ad(std::int64_t id) const;
};

}
