/*
 * Tests single payout, points-record, configuration and referral models. It checks which keys each
 * model reads, how numeric fields turn texts, nulls and containers into numbers, and which text
 * fields keep JSON null. The referral part checks the description texts and that a summary's
 * stored total does not follow later changes to a level it holds.
 */
#include "server/ExchangeResultModel.h"
#include "server/FriendMainModel.h"
#include "server/MoneyRecord.h"
#include "server/VersionModel.h"
#include "server/extractModel.h"

#include <gtest/gtest.h>

using platform::OptionalValue;
using platform::Value;

TEST(PayoutModels, ItemsAndRecordsReadTheirNumbersAndKeepTheirTexts)
{
    // The id 12.9 is cut to 12, the text price "9.9" is read as a float, and the null type is read
    // as 0.
    auto item = extractModel::modelWithDictionary(Value { { "id", 12.9 }, { "price", "9.9" }, { "title", "话费" }, { "picUrl", "u" }, { "type", nullptr } });
    EXPECT_EQ(item->extractId(), 12);
    EXPECT_EQ(item->price(), 9.9f);
    // The float 9.9f prints with two decimals as "9.90", so its rounding error does not show.
    EXPECT_EQ(platform::Values::format("%.2f", item->price()), "9.90");
    EXPECT_EQ(item->title(), Value("话费"));
    EXPECT_FALSE(item->picUrlString()); // only "picSmall" fills it
    EXPECT_EQ(item->type(), 0);

    // Array and object values in the integer fields read as 0, the text state "5" reads as 5, and
    // the null aliAccount stays JSON null. itemPicUrl is absent from the record, so it holds
    // nothing.
    auto record = ExchangeResultModel::modelWithDictionary(Value {
        { "itemPrice", "10" }, { "duihuanId", Value::array() }, { "itemId", Value::object() }, { "itemTitle", "支付宝10元" },
        { "time", "2026-03-05 14:07" }, { "state", "5" }, { "aliAccount", nullptr }, { "aliName", "张三" } });
    EXPECT_EQ(record->itemPrice(), 10.0f);
    EXPECT_EQ(record->duihuanId(), 0);
    EXPECT_EQ(record->itemId(), 0);
    EXPECT_EQ(record->time(), Value("2026-03-05 14:07"));
    EXPECT_EQ(record->state(), 5);
    EXPECT_EQ(record->aliAccount(), Value(nullptr));
    EXPECT_EQ(record->aliName(), Value("张三"));
    EXPECT_FALSE(record->itemPicUrl());
    // An empty record gives state 0.
    EXPECT_EQ(ExchangeResultModel::modelWithDictionary(Value::object())->state(), 0);
}

// MoneyRecord drops a null title, unlike the payout models. Keys are matched exactly, so "id" and
// "Title" are ignored.
TEST(PayoutModels, PointsRecordsIgnoreStrangeKeysAndNulls)
{
    static const struct {
        const char* name;
        Value record;
        double lijin;
        OptionalValue title;
    } cases[] = {
        { "numeric text", { { "lijin", "2.50" }, { "title", "签到" } }, 2.5, Value("签到") },
        { "null title", { { "lijin", 1 }, { "title", nullptr } }, 1, std::nullopt },
        { "null amount", { { "lijin", nullptr }, { "title", 3 } }, 0, Value(3) },
        { "array amount", { { "lijin", Value::array({ 1 }) } }, 0, std::nullopt },
        { "unknown key", { { "lijin", 4 }, { "id", 9 }, { "Title", "x" } }, 4, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto money = MoneyRecord::modelObjectWithDictionary(c.record);
        EXPECT_EQ(money->lijin(), c.lijin);
        EXPECT_EQ(money->title(), c.title);
    }
}

// VersionModel maps versionApple to currentVersionApple and appDownloadUrlApple to
// downLoadUrlString. It keeps JSON null and does not turn the text "12" into a number.
TEST(VersionModel, KeepsTheConfigurationsValuesAsTheyCame)
{
    auto version = VersionModel::modelWithDictionary(Value { { "versionApple", 12 }, { "appDownloadUrlApple", nullptr }, { "updateInfoApple", "修复" } });
    EXPECT_FALSE(version->minVersionApple());
    EXPECT_EQ(version->currentVersionApple(), Value(12));
    EXPECT_EQ(version->downLoadUrlString(), Value(nullptr));
    EXPECT_EQ(version->updateInfoApple(), Value("修复"));
    EXPECT_EQ(VersionModel::modelWithDictionary(Value { { "versionApple", "12" } })->currentVersionApple(), Value("12"));

    // A missing value, an array and a text each give a model with no fields set.
    for (const OptionalValue& notAnObject : { OptionalValue {}, OptionalValue(Value::array({ 1 })), OptionalValue(Value("x")) }) {
        auto empty = VersionModel::modelWithDictionary(notAnObject);
        EXPECT_FALSE(empty->minVersionApple());
        EXPECT_FALSE(empty->currentVersionApple());
    }
}

TEST(ReferralModels, TextFormsAndStoredTotals)
{
    // A fresh level prints "(null)" for its unset grade, 0 for its integers, and its total with
    // six decimals.
    auto level = std::make_shared<FriendDescribModel>();
    EXPECT_EQ(level->description(), "grade=(null),number=0,ratio=0,total=0.000000");
    level->setGradeFriend(Value("一"));
    level->setNumberPeople(3);
    level->setAdditionRatio(10);
    level->setTotaladdition(1.5);
    EXPECT_EQ(level->description(), "grade=一,number=3,ratio=10,total=1.500000");

    FriendMainModel summary;
    // The summary's description embeds the first level's own description and prints "(null)" for
    // the two levels left unset.
    summary.setFirstModel(level);
    summary.setInvitecode(Value(12345));
    summary.setAllNumberPeople(3);
    EXPECT_EQ(summary.description(), "first=grade=一,number=3,ratio=10,total=1.500000,second=(null),third=(null),invite=12345");
    // allNumberPeople keeps the 3 it was given, so changing the level's numberPeople to 5
    // afterwards must not change it.
    level->setNumberPeople(5);
    EXPECT_EQ(summary.allNumberPeople(), 3);
}
