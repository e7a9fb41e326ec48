/*
 * Checks how the reply models read each kind of JSON value they may be sent. One table of inputs
 * is read into several kinds of field: a double field of two family models, the 32-bit integer and
 * single-precision fields of the payout models, and text fields that either drop or keep JSON
 * null. Further tests cover lists of nested records, replies that are not objects, single nested
 * records, and keys that similar classes type differently. Each record is built with recordWith,
 * so a missing input means the key is absent, which is not the same as a key holding null.
 */
#include "server/AppDetailAppad.h"
#include "server/DownListAppads.h"
#include "server/ExchangeResultModel.h"
#include "server/LoginBaseClass.h"
#include "server/LoginInfo.h"
#include "server/MoneyRecord.h"
#include "server/extractModel.h"

#include <gtest/gtest.h>
#include <limits>

using platform::OptionalValue;
using platform::Value;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
// This is the integer expected for numbers beyond 32 bits; the huge cases expect integer fields to
// saturate at the limits rather than wrap.
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();

// The record { key: input }, or an empty record when the input is missing.
Value recordWith(const std::string& key, const OptionalValue& input)
{
    Value record = Value::object();
    // Only a present input sets the key, so the "missing" case gives a record with no key at all,
    // unlike the "null" case.
    if (input)
        record[key] = *input;
    return record;
}
}

// One reply value read into every kind of field: the family's double and text, and the
// 32-bit integer, single-precision number and value-with-null of the payout models.
TEST(ModelFieldKinds, EachKindReadsEveryKindOfReplyValue)
{
    const Value array = Value::array({ 1 });
    const Value object = { { "a", 1 } };
    // Each case gives what one input reads as in a double, an integer and a float field. The
    // integer reading stops at the first non-digit, so "1e3" gives 1 while the double gives 1000,
    // and "1e999" gives infinity as a double but 1 as an integer.
    static const struct {
        const char* name;
        OptionalValue input;
        double dbl;
        std::int32_t integer;
        float single;
    } cases[] = {
        { "number", Value(12), 12, 12, 12 },
        { "fraction", Value(12.9), 12.9, 12, 12.9f },
        { "negative fraction", Value(-2.5), -2.5, -2, -2.5f },
        { "numeric text", Value("12.50"), 12.5, 12, 12.5f },
        { "text with unit", Value("12.5元"), 12.5, 12, 12.5f },
        { "text after blanks", Value("  7"), 7, 7, 7 },
        { "text with exponent", Value("1e3"), 1000, 1, 1000 },
        { "garbage text", Value("abc"), 0, 0, 0 },
        { "empty text", Value(""), 0, 0, 0 },
        { "true", Value(true), 1, 1, 1 },
        { "false", Value(false), 0, 0, 0 },
        { "null", Value(nullptr), 0, 0, 0 },
        { "missing", std::nullopt, 0, 0, 0 },
        { "array", array, 0, 0, 0 },
        { "object", object, 0, 0, 0 },
        { "huge", Value(3e10), 3e10, intMax, 3e10f },
        { "huge negative", Value(-3e10), -3e10, intMin, -3e10f },
        { "beyond float", Value(1e300), 1e300, intMax, static_cast<float>(inf) },
        { "huge unsigned", Value(std::numeric_limits<std::uint64_t>::max()), 18446744073709551615.0, intMax, 18446744073709551615.0f },
        { "huge text", Value("99999999999999999999"), 1e20, intMax, 1e20f },
        { "overflowing text", Value("1e999"), inf, 1, static_cast<float>(inf) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);

        // lijin is a double in both LoginInfo and MoneyRecord, so checking both shows the two
        // classes read it the same way.
        auto info = LoginInfo::modelObjectWithDictionary(recordWith("lijin", c.input));
        EXPECT_EQ(info->lijin(), c.dbl);
        auto money = MoneyRecord::modelObjectWithDictionary(recordWith("lijin", c.input));
        EXPECT_EQ(money->lijin(), c.dbl);

        // extractModel reads id as a 32-bit integer cut toward zero, so 12.9 gives 12 and -2.5
        // gives -2.
        auto item = extractModel::modelWithDictionary(recordWith("id", c.input));
        EXPECT_EQ(item->extractId(), c.integer);
        auto priced = extractModel::modelWithDictionary(recordWith("price", c.input));
        EXPECT_EQ(priced->price(), c.single);
        auto payout = ExchangeResultModel::modelWithDictionary(recordWith("itemPrice", c.input));
        EXPECT_EQ(payout->itemPrice(), c.single);

        // The family drops JSON null; the payout models keep it. Anything else stays as sent.
        auto withText = LoginInfo::modelObjectWithDictionary(recordWith("inviteKey", c.input));
        // A present input that is not null is expected back unchanged, even if it is an array,
        // object, number or boolean. Null and missing both give nothing.
        EXPECT_EQ(withText->inviteKey(), c.input && !c.input->is_null() ? c.input : std::nullopt);
        auto withRaw = extractModel::modelWithDictionary(recordWith("title", c.input));
        // title keeps every input as sent, JSON null included, and holds nothing only when the key
        // is missing.
        EXPECT_EQ(withRaw->title(), c.input);
    }
}

// A list field keeps only the elements that are objects. A lone object counts as a one-element
// list, and text such as "[{}]" is not parsed, so it gives an empty list.
TEST(ModelFieldKinds, RecordListsTakeOnlyTheObjectsOfTheReply)
{
    static const struct {
        const char* name;
        OptionalValue input;
        std::size_t count;
    } cases[] = {
        { "missing", std::nullopt, 0 },
        { "null", Value(nullptr), 0 },
        { "text", Value("[{}]"), 0 },
        { "number", Value(1), 0 },
        { "empty array", Value::array(), 0 },
        { "single object", Value { { "count", "2" } }, 1 },
        { "mixed elements", Value::array({ 1, { { "count", "2" } }, "x", nullptr, Value::array({ Value::object() }), true }), 1 },
        { "two objects", Value::array({ { { "count", 2 } }, Value::object() }), 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = LoginInfo::modelObjectWithDictionary(recordWith("duihuanjilu", c.input));
        // ASSERT stops the case before the [0] index below could read an empty list.
        ASSERT_EQ(info->duihuanjilu().size(), c.count);
        if (c.count) {
            // Where exactly one object survives, it is the one with count "2" or 2, and it reads
            // as 2.
            EXPECT_EQ(info->duihuanjilu()[0]->count(), 2);
        }
        // The dictionary form writes the list back with the same number of records.
        EXPECT_EQ(info->dictionaryRepresentation()["duihuanjilu"].size(), c.count);

        // Both promoted-app classes are expected to filter their missionList the same way.
        EXPECT_EQ(AppDetailAppad::modelObjectWithDictionary(recordWith("missionList", c.input))->missionList().size(), c.count);
        EXPECT_EQ(DownListAppads::modelObjectWithDictionary(recordWith("missionList", c.input))->missionList().size(), c.count);
    }
}

TEST(ModelFieldKinds, AReplyValueThatIsNotAnObjectGivesAnEmptyModel)
{
    // An array holding a valid record is still not an object, so even its lijin of 5 must not be
    // read.
    const OptionalValue inputs[] = { std::nullopt, Value(nullptr), Value::array({ { { "lijin", 5 } } }), Value("lijin"), Value(5) };
    for (const auto& input : inputs) {
        SCOPED_TRACE(platform::Values::description(input));
        auto info = LoginInfo::modelObjectWithDictionary(input);
        // A model is still returned, with every field at its default.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->lijin(), 0);
        EXPECT_TRUE(info->duihuanjilu().empty());
        // The dictionary form still lists each numeric field at 0 and the list as an empty array,
        // but it leaves out the text field that holds nothing.
        Value dictionary = info->dictionaryRepresentation();
        EXPECT_EQ(dictionary.size(), 11u); // ten doubles and the list
        EXPECT_EQ(dictionary["friendCount"], 0);
        EXPECT_EQ(dictionary["duihuanjilu"], Value::array());
        EXPECT_FALSE(dictionary.contains("inviteKey"));

        auto reply = LoginBaseClass::modelObjectWithDictionary(input);
        // Unlike an object reply, a non-object reply gives no nested info model at all.
        EXPECT_FALSE(reply->info());
        EXPECT_FALSE(reply->dictionaryRepresentation().contains("info"));

        auto item = extractModel::modelWithDictionary(input);
        EXPECT_EQ(item->extractId(), 0);
        EXPECT_FALSE(item->title());
    }
}

TEST(ModelFieldKinds, ASingleNestedRecordIsAlwaysBuiltFromAnObjectReply)
{
    // An object reply without "info" still gets an info model, with its fields at their defaults.
    auto reply = LoginBaseClass::modelObjectWithDictionary(Value { { "result", 10000 } });
    EXPECT_EQ(reply->result(), 10000);
    ASSERT_TRUE(reply->info());
    EXPECT_EQ(reply->info()->lijin(), 0);

    // The text "10000" reads as the number 10000 and the nested "3.5" as 3.5, which the dictionary
    // form writes back as a number.
    reply = LoginBaseClass::modelObjectWithDictionary(Value { { "result", "10000" }, { "info", { { "lijin", "3.5" } } } });
    EXPECT_EQ(reply->result(), 10000);
    EXPECT_EQ(reply->info()->lijin(), 3.5);
    EXPECT_EQ(reply->dictionaryRepresentation()["info"]["lijin"], 3.5);
}

// Where like classes type one key differently, each keeps its own kind.
TEST(ModelFieldKinds, LikeClassesKeepTheirOwnKindsForTheSameKey)
{
    // The same step record is read through both list classes. AppDetailMissionList types lijin as
    // a double and parameter and finishTime as raw values, while DownListMissionList keeps lijin
    // as sent and reads parameter as a number.
    const Value step = { { "lijin", 1.5 }, { "parameter", "3" }, { "finishTime", 20 } };
    auto appStep = AppDetailAppad::modelObjectWithDictionary(Value { { "missionList", step } })->missionList().at(0);
    EXPECT_EQ(appStep->lijin(), 1.5);
    EXPECT_EQ(appStep->parameter(), Value("3"));
    EXPECT_EQ(appStep->finishTime(), Value(20));
    auto downStep = DownListAppads::modelObjectWithDictionary(Value { { "missionList", step } })->missionList().at(0);
    // Here lijin is kept as the value sent, and the text parameter "3" is read as the number 3.
    EXPECT_EQ(downStep->lijin(), Value(1.5));
    EXPECT_EQ(downStep->parameter(), 3);
    EXPECT_EQ(downStep->dictionaryRepresentation()["finishTime"], 20);
}
