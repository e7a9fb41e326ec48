/*
 * Declares the money actions as static handlers that share one signature: the Backend and an
 * ActionRequest in, a JSON reply out. This lets addTo register each by name. The class holds no
 * state.
 */
#pragma once

#include "tools/standin-server/standin/ActionRequest.h"

#include <nlohmann/json.hpp>

namespace standin {

class ActionTable;
class Backend;

// Balance, friends' commission, referral summary, points record, shares and the draw.
class MoneyActions {
public:
    // Registers all eight handlers below under their app action names, each with Access::SignedIn.
    static void addTo(ActionTable& table);

    static nlohmann::json myMoney(Backend& backend, const ActionRequest& request);
    static nlohmann::json findShareLijinTotal(Backend& backend, const ActionRequest& request);
    static nlohmann::json getShareLijinTotal(Backend& backend, const ActionRequest& request);
    static nlohmann::json getMyShareDetail(Backend& backend, const ActionRequest& request);
    static nlohmann::json getMyLijinRecordByIndex(Backend& backend, const ActionRequest& request);
    static nlohmann::json hongbaoShareCount(Backend& backend, const ActionRequest& request);
    static nlohmann::json getIosLotteryInfo(Backend& backend, const ActionRequest& request);
    static nlohmann::json doIosLottery(Backend& backend, const ActionRequest& request);
};

}
