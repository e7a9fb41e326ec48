/*
 * Declares one offer-wall entry, held inside ShareConfig's list: an id and a rank value, both
 * doubles that start at 0, with a getter and a setter each.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>

// One offer-wall entry of the configuration.
class ShareJfqList : public ResponseModel<ShareJfqList> {
public:
    static const FieldTable<ShareJfqList>& fields();
    std::string archiveClassName() const override;

    double jfqListIdentifier() const { return m_jfqListIdentifier; }
    void setJfqListIdentifier(double value) { m_jfqListIdentifier = value; }
    double rankValue() const { return m_rankValue; }
    void setRankValue(double value) { m_rankValue = value; }

private:
    double m_jfqListIdentifier { 0 };
    double m_rankValue { 0 };
};
