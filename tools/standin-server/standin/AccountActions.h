/*
 * Declares the account actions as static handlers, each taking the Backend and one checked request
 * and returning a JSON reply; addTo registers them in an ActionTable by name.
 */
#pragma once

#include "tools/standin-server/standin/ActionRequest.h"

#include <nlohmann/json.hpp>

namespace standin {

class ActionTable;
class Backend;

// Registration, invitation code, password change, login, logout and profile.
class AccountActions {
public:
    // Puts each handler below into the table. ActionTable::standard calls this before the money,
    // content and payout groups, so a name they reuse replaces the one added here.
    static void addTo(ActionTable& table);

    static nlohmann::json registerAccount(Backend& backend, const ActionRequest& request);
    static nlohmann::json invite(Backend& backend, const ActionRequest& request);
    static nlohmann::json modifyPassword(Backend& backend, const ActionRequest& request);
    static nlohmann::json login(Backend& backend, const ActionRequest& request);
    static nlohmann::json logout(Backend& backend, const ActionRequest& request);
    static nlohmann::json myDetailInfo(Backend& backend, const ActionRequest& request);
    static nlohmann::json submitDetailInfo(Backend& backend, const ActionRequest& request);
};

}
