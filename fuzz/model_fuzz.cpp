// Feeds arbitrary JSON to every response model: each must build from it without failing,
// and the family's dictionary form, archive and copy must give back what was built. The same
// input also goes through every request operation's reply decoding.

#include "fuzz/reply_decoding.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/KeyedArchive.h"
#include "server/AdverAdList.h"
#include "server/AppDetailAppad.h"
#include "server/AppDetailMissionList.h"
#include "server/CommodityDetailItem.h"
#include "server/DownListAppads.h"
#include "server/DownListMissionList.h"
#include "server/ExchangeResultModel.h"
#include "server/HotListHuoDongList.h"
#include "server/LoginBaseClass.h"
#include "server/LoginDuihuanjilu.h"
#include "server/LoginInfo.h"
#include "server/MissionList.h"
#include "server/MoneyRecord.h"
#include "server/ProfitImgsAppads.h"
#include "server/RecListAppads.h"
#include "server/ShareConfig.h"
#include "server/ShareJfqList.h"
#include "server/SystemDetailModel.h"
#include "server/VersionModel.h"
#include "server/WXinShareListAds.h"
#include "server/extractModel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::OptionalValue;
using platform::Value;

namespace {

[[noreturn]] void finding(const char* model, const char* what)
{
    std::fprintf(stderr, "model_fuzz: %s: %s\n", model, what);
    std::abort();
}

// The archive is JSON text, which has no infinity: a double read from a text such as
// "1e999" cannot come back from it, so the archive check skips such models.
bool allFinite(const Value& value)
{
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value)
            if (!allFinite(element))
                return false;
    }
    return true;
}

template<typename T>
void familyMember(const char* name, const Value& input)
{
    auto model = T::modelObjectWithDictionary(input);
    if (!model)
        finding(name, "no model");
    const Value dictionary = model->dictionaryRepresentation();
    (void)model->description();

    // A model built from a non-object holds nothing in its nested fields, which come back
    // as empty ones; from then on the dictionary form is stable.
    const Value rebuilt = T::modelObjectWithDictionary(dictionary)->dictionaryRepresentation();
    if (input.is_object() && rebuilt != dictionary)
        finding(name, "the dictionary form does not rebuild the same model");
    if (T::modelObjectWithDictionary(rebuilt)->dictionaryRepresentation() != rebuilt)
        finding(name, "the dictionary form is not stable");

    if (model->copyWithZone()->dictionaryRepresentation() != dictionary)
        finding(name, "the copy differs");

    auto back = std::dynamic_pointer_cast<T>(KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedData(*model)));
    if (!back)
        finding(name, "the archive does not read back");
    if (allFinite(dictionary) && back->dictionaryRepresentation() != dictionary)
        finding(name, "the archive lost a value");
}

std::vector<OptionalValue> messageValues(const SystemDetailModel& m)
{
    return { m.aid(), m.account(), m.type(), m.state(), m.content(), m.time(), m.paramId(), m.title() };
}

void oneRecord(const Value& input)
{
    familyMember<AppDetailMissionList>("AppDetailMissionList", input);
    familyMember<CommodityDetailItem>("CommodityDetailItem", input);
    familyMember<LoginInfo>("LoginInfo", input);
    familyMember<LoginDuihuanjilu>("LoginDuihuanjilu", input);
    familyMember<ProfitImgsAppads>("ProfitImgsAppads", input);
    familyMember<AppDetailAppad>("AppDetailAppad", input);
    familyMember<MissionList>("MissionList", input);
    familyMember<ShareConfig>("ShareConfig", input);
    familyMember<ShareJfqList>("ShareJfqList", input);
    familyMember<WXinShareListAds>("WXinShareListAds", input);
    familyMember<AdverAdList>("AdverAdList", input);
    familyMember<HotListHuoDongList>("HotListHuoDongList", input);
    familyMember<RecListAppads>("RecListAppads", input);
    familyMember<DownListAppads>("DownListAppads", input);
    familyMember<DownListMissionList>("DownListMissionList", input);
    familyMember<LoginBaseClass>("LoginBaseClass", input);

    auto version = VersionModel::modelWithDictionary(input);
    (void)platform::Values::integerValue(version->currentVersionApple());
    (void)platform::Values::description(version->updateInfoApple());

    auto item = extractModel::modelWithDictionary(input);
    (void)platform::Values::format("%.2f", item->price());
    auto payout = ExchangeResultModel::modelWithDictionary(input);
    (void)platform::Values::description(payout->time());
    auto money = MoneyRecord::modelObjectWithDictionary(input);
    (void)platform::Values::description(money->title());

    auto message = std::make_shared<SystemDetailModel>();
    message->initWithDictionary(input);
    auto readBack = std::dynamic_pointer_cast<SystemDetailModel>(KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedData(*message)));
    if (!readBack)
        finding("SystemDetailModel", "the archive does not read back");
    if (messageValues(*readBack) != messageValues(*message))
        finding("SystemDetailModel", "the archive lost a value");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Through the same door as every reply, so that what reaches the decoders is what a
    // server could make them see.
    const Value reply = platform::BoundedJson::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply.is_discarded())
        return 0;
    // The records of a reply sit at its top level or one level down ("list", "info", ...).
    oneRecord(reply);
    decodeEveryReply(reply);
    if (reply.is_structured()) {
        for (const auto& element : reply)
            oneRecord(element);
    }
    return 0;
}
