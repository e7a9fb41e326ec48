/*
 * Registers the share-task model with the archive under a fixed class name and gives the table
 * that maps each JSON key to a member and its kind. Number keys are read as doubles, and the text
 * and address keys are kept as optional raw values.
 */
#include "server/WXinShareListAds.h"

namespace {
constexpr const char* wXinShareListAdsClassName = "WXinShareListAds";
// A namespace-scope object, so the name is registered during this file's static initialisation.
const platform::ArchiveRegistration<WXinShareListAds> wXinShareListAdsRegistration(wXinShareListAdsClassName);
}

std::string WXinShareListAds::archiveClassName() const { return wXinShareListAdsClassName; }

const FieldTable<WXinShareListAds>& WXinShareListAds::fields()
{
    // Built once on the first call and shared by every later one; the key "id" fills
    // m_adsIdentifier.
    static const FieldTable<WXinShareListAds> table {
        { "id", &WXinShareListAds::m_adsIdentifier, Kind::Double },
        { "shareContent", &WXinShareListAds::m_shareContent, Kind::Value },
        { "shareIconUrl", &WXinShareListAds::m_shareIconUrl, Kind::Value },
        { "adIconUrl", &WXinShareListAds::m_adIconUrl, Kind::Value },
        { "noMoney", &WXinShareListAds::m_noMoney, Kind::Double },
        { "adPreviewUrl", &WXinShareListAds::m_adPreviewUrl, Kind::Value },
        { "url", &WXinShareListAds::m_url, Kind::Value },
        { "type", &WXinShareListAds::m_type, Kind::Double },
        { "title", &WXinShareListAds::m_title, Kind::Value },
        { "price", &WXinShareListAds::m_price, Kind::Double },
        { "reward", &WXinShareListAds::m_reward, Kind::Double },
        { "rewardGetted", &WXinShareListAds::m_rewardGetted, Kind::Double },
        { "content", &WXinShareListAds::m_content, Kind::Value },
        { "adBannerUrl", &WXinShareListAds::m_adBannerUrl, Kind::Value },
    };
    return table;
}
