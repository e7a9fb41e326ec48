/*
 * Declares the content actions as static handlers that all share one signature: each takes the
 * Backend and the request and returns the JSON reply. addTo enters them into an ActionTable.
 */
#pragma once

#include "tools/standin-server/standin/ActionRequest.h"

#include <nlohmann/json.hpp>

namespace standin {

// Declared only, since these types are used here by reference alone.
class ActionTable;
class Backend;

// Configuration, banners, tasks, promoted apps, share tasks, the ad,
// system messages and the points-mall login link.
class ContentActions {
public:
    // Enters every handler below under its own action name. getConfig is open to anyone, and the
    // rest need a signed-in account.
    static void addTo(ActionTable& table);

    static nlohmann::json getConfig(Backend& backend, const ActionRequest& request);
    static nlohmann::json hotAppads(Backend& backend, const ActionRequest& request);
    static nlohmann::json getMissionList(Backend& backend, const ActionRequest& request);
    static nlohmann::json getMissionLijinToGain(Backend& backend, const ActionRequest& request);
    static nlohmann::json appadForSingle(Backend& backend, const ActionRequest& request);
    static nlohmann::json appads(Backend& backend, const ActionRequest& request);
    static nlohmann::json myAppads(Backend& backend, const ActionRequest& request);
    static nlohmann::json wxinShareAdList(Backend& backend, const ActionRequest& request);
    static nlohmann::json iosAdList(Backend& backend, const ActionRequest& request);
    static nlohmann::json iosAdClick(Backend& backend, const ActionRequest& request);
    static nlohmann::json getUserMessages(Backend& backend, const ActionRequest& request);
    static nlohmann::json getDuibaLoginUrl(Backend& backend, const ActionRequest& request);
};

}
