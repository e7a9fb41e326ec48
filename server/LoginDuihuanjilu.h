/*
 * Holds one exchange record. The account, id and item title are optional values, and the item id,
 * count, total price and state are doubles that default to 0. The field table fills and archives
 * them, and the accessors only read or replace one member each.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One exchange record of the account; it travels inside the account summary and its archive.
class LoginDuihuanjilu : public ResponseModel<LoginDuihuanjilu> {
public:
    static const FieldTable<LoginDuihuanjilu>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& account() const { return m_account; }
    void setAccount(platform::OptionalValue value) { m_account = std::move(value); }
    double itemId() const { return m_itemId; }
    void setItemId(double value) { m_itemId = value; }
    // The server's "id", kept as a value, not a double like the item id.
    const platform::OptionalValue& duihuanjiluIdentifier() const { return m_duihuanjiluIdentifier; }
    void setDuihuanjiluIdentifier(platform::OptionalValue value) { m_duihuanjiluIdentifier = std::move(value); }
    double count() const { return m_count; }
    void setCount(double value) { m_count = value; }
    double totalPrice() const { return m_totalPrice; }
    void setTotalPrice(double value) { m_totalPrice = value; }
    const platform::OptionalValue& itemTitle() const { return m_itemTitle; }
    void setItemTitle(platform::OptionalValue value) { m_itemTitle = std::move(value); }
    // A number as sent; nothing here maps it to named states.
    double state() const { return m_state; }
    void setState(double value) { m_state = value; }

private:
    platform::OptionalValue m_account;
    double m_itemId { 0 };
    platform::OptionalValue m_duihuanjiluIdentifier;
    double m_count { 0 };
    double m_totalPrice { 0 };
    platform::OptionalValue m_itemTitle;
    double m_state { 0 };
};
