#pragma once

#include "server/FieldTable.h"
#include "server/LoginInfo.h"

#include <memory>
#include <string>
#include <utility>

// The whole login reply as one record. The login operation reads the reply itself, so nothing
// builds this; it is kept so the family stays complete.
class LoginBaseClass : public ResponseModel<LoginBaseClass> {
public:
    static const FieldTable<LoginBaseClass>& fields();
    std::string archiveClassName() const override;

    double result() const { return m_result; }
    void setResult(double value) { m_result = value; }
    const std::shared_ptr<LoginInfo>& info() const { return m_info; }
    void setInfo(std::shared_ptr<LoginInfo> value) { m_info = std::move(value); }

private:
    double m_result { 0 };
    std::shared_ptr<LoginInfo> m_info;
};
