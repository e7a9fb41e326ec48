#pragma once

#include "server/FieldTable.h"

#include <memory>
#include <utility>

// The version-check view of the configuration. Unlike the family it keeps a JSON null as it
// came, and a number as a number.
class VersionModel {
public:
    // Anything but a JSON object gives a model whose fields all hold nothing.
    static std::shared_ptr<VersionModel> modelWithDictionary(const platform::Value& dictionary);
    static std::shared_ptr<VersionModel> modelWithDictionary(const platform::OptionalValue& dictionary);

    static const FieldTable<VersionModel>& fields();

    const platform::OptionalValue& minVersionApple() const { return m_minVersionApple; }
    void setMinVersionApple(platform::OptionalValue value) { m_minVersionApple = std::move(value); }
    const platform::OptionalValue& currentVersionApple() const { return m_currentVersionApple; }
    void setCurrentVersionApple(platform::OptionalValue value) { m_currentVersionApple = std::move(value); }
    const platform::OptionalValue& downLoadUrlString() const { return m_downLoadUrlString; }
    void setDownLoadUrlString(platform::OptionalValue value) { m_downLoadUrlString = std::move(value); }
    const platform::OptionalValue& updateInfoApple() const { return m_updateInfoApple; }
    void setUpdateInfoApple(platform::OptionalValue value) { m_updateInfoApple = std::move(value); }

private:
    platform::OptionalValue m_minVersionApple;
    platform::OptionalValue m_currentVersionApple;
    platform::OptionalValue m_downLoadUrlString;
    platform::OptionalValue m_updateInfoApple;
};
