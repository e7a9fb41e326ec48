/*
 * Registers the configuration model for archiving and maps its fifteen reply keys one to one onto
 * members of the same name.
 */
#include "server/ShareConfig.h"

namespace {
constexpr const char* shareConfigClassName = "ShareConfig";
const platform::ArchiveRegistration<ShareConfig> shareConfigRegistration(shareConfigClassName);
}

std::string ShareConfig::archiveClassName() const { return shareConfigClassName; }

const FieldTable<ShareConfig>& ShareConfig::fields()
{
    // Built once. "jfqList" is the one RecordList entry and fills a vector of ShareJfqList models,
    // while friendShareRate is kept as a plain value. The offer-wall decoder reads the same key
    // straight from the reply instead of through this model.
    static const FieldTable<ShareConfig> table {
        { "versionAndroid", &ShareConfig::m_versionAndroid, Kind::Value },
        { "smsVerificatePhone", &ShareConfig::m_smsVerificatePhone, Kind::Value },
        { "appDownloadUrlAndroid", &ShareConfig::m_appDownloadUrlAndroid, Kind::Value },
        { "selfShareLijin", &ShareConfig::m_selfShareLijin, Kind::Double },
        { "forceUpdateIos", &ShareConfig::m_forceUpdateIos, Kind::Double },
        { "selfSharePic", &ShareConfig::m_selfSharePic, Kind::Value },
        { "jfqList", &ShareConfig::m_jfqList, Kind::RecordList },
        { "friendShareRate", &ShareConfig::m_friendShareRate, Kind::Value },
        { "smsVerificateNo", &ShareConfig::m_smsVerificateNo, Kind::Value },
        { "lijinForUnlock", &ShareConfig::m_lijinForUnlock, Kind::Double },
        { "versionApple", &ShareConfig::m_versionApple, Kind::Value },
        { "appDownloadUrlApple", &ShareConfig::m_appDownloadUrlApple, Kind::Value },
        { "forceUpdateAndroid", &ShareConfig::m_forceUpdateAndroid, Kind::Double },
        { "shareUrl", &ShareConfig::m_shareUrl, Kind::Value },
        { "webServerUrl", &ShareConfig::m_webServerUrl, Kind::Value },
    };
    return table;
}
