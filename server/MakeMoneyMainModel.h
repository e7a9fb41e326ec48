#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One tile of the offer-wall screen; the offer-wall request fills it from its own table of
// pictures and titles per wall id.
class MakeMoneyMainModel {
public:
    const std::string& leftImageName() const { return m_leftImageName; }
    void setLeftImageName(std::string value) { m_leftImageName = std::move(value); }
    const std::string& titleSrting() const { return m_titleSrting; }
    void setTitleSrting(std::string value) { m_titleSrting = std::move(value); }
    const std::string& subTitleString() const { return m_subTitleString; }
    void setSubTitleString(std::string value) { m_subTitleString = std::move(value); }
    std::int64_t modesId() const { return m_modesId; }
    void setModesId(std::int64_t value) { m_modesId = value; }

private:
    std::string m_leftImageName;
    std::string m_titleSrting;
    std::string m_subTitleString;
    std::int64_t m_modesId { 0 };
};
