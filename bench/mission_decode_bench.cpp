// Decoding a task-list reply of 10,000 records into MissionList models, against parsing the
// same reply with nlohmann alone. The decoding should cost no more than twice the parse.

#include "server/MissionList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using platform::Value;

namespace {

// The reply holds 10,000 records and each figure is the best of 15 rounds, which keeps one-off
// stalls out of the comparison.
constexpr int recordCount = 10000;
constexpr int rounds = 15;

// The records mix value kinds the decoder must handle: "lijin" is a number in four of every five
// records and the string "1.50" when i is a multiple of 5, and "argStr1" is always null.
std::string taskListReply()
{
    Value list = Value::array();
    for (int i = 0; i < recordCount; ++i) {
        list.push_back({
            { "category", i % 3 + 1 },
            { "timeEnd", "2026-03-31" },
            { "complete", i % 2 },
            { "id", 100000 + i },
            { "title", "完善资料赚礼金 " + std::to_string(i) },
            { "timeStart", "2026-03-01" },
            { "description", "填写完整的个人资料即可获得奖励，每个账号限一次。" },
            { "type", i % 7 + 1 },
            { "buttonWord", "去完成" },
            { "lijin", i % 5 ? Value(0.5 + i % 10) : Value("1.50") },
            { "argStr1", nullptr },
            { "stepCountTotal", 3 },
            { "stepCountDone", i % 4 },
            { "argInt1", 0 },
            { "priority", i },
        });
    }
    return Value { { "result", 10000 }, { "list", std::move(list) } }.dump();
}

template<typename Work>
double bestMilliseconds(Work work)
{
    // This start is far above any real time, so the first round always becomes the best.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}

int main()
{
    const std::string text = taskListReply();
    // The reply is parsed once outside the timing, so the decode figure counts only model
    // building.
    const Value reply = Value::parse(text);

    std::size_t sink = 0;
    double parse = bestMilliseconds([&] {
        Value parsed = Value::parse(text);
        // Adding each result to sink makes the timed work's output used.
        sink += parsed["list"].size();
    });
    double decode = bestMilliseconds([&] {
        std::vector<std::shared_ptr<MissionList>> tasks;
        const Value& list = reply["list"];
        tasks.reserve(list.size());
        for (const auto& record : list)
            if (record.is_object())
                tasks.push_back(MissionList::modelObjectWithDictionary(record));
        sink += tasks.size();
    });

    std::printf("reply: %d task records, %zu bytes\n", recordCount, text.size());
    std::printf("nlohmann parse:        %8.2f ms\n", parse);
    std::printf("MissionList decoding:  %8.2f ms\n", decode);
    // For example, a 40 ms parse and a 70 ms decode give 1.75, which is within the target.
    std::printf("decoding / parse:      %8.2f (target at most 2.00)%s\n", decode / parse, decode / parse <= 2.0 ? "" : "  OVER TARGET");
    // The exit status is 1 only when sink stayed zero, meaning nothing was parsed or decoded.
    return sink == 0;
}
