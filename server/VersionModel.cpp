/*
 * Builds the version-check model from a configuration object through its four-entry field table.
 */
#include "server/VersionModel.h"

namespace {
using Kind = FieldKind;
}

std::shared_ptr<VersionModel> VersionModel::modelWithDictionary(const platform::Value& dictionary)
{
    auto model = std::make_shared<VersionModel>();
    fields().fill(*model, dictionary);
    return model;
}

std::shared_ptr<VersionModel> VersionModel::modelWithDictionary(const platform::OptionalValue& dictionary)
{
    // Nothing gives a model left at its defaults, with every field empty; anything present goes to
    // the other overload.
    return dictionary ? modelWithDictionary(*dictionary) : std::make_shared<VersionModel>();
}

const FieldTable<VersionModel>& VersionModel::fields()
{
    static const FieldTable<VersionModel> table {
        { "minVersionApple", &VersionModel::m_minVersionApple, Kind::RawValue },
        { "versionApple", &VersionModel::m_currentVersionApple, Kind::RawValue },
        { "appDownloadUrlApple", &VersionModel::m_downLoadUrlString, Kind::RawValue },
        { "updateInfoApple", &VersionModel::m_updateInfoApple, Kind::RawValue },
    };
    return table;
}
