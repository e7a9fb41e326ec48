#pragma once

#include "tools/standin-server/standin/ActionRequest.h"

#include <nlohmann/json.hpp>

namespace standin {

class ActionTable;
class Backend;

// Payout items, their detail, the payout to Alipay and the payout records.
class PayoutActions {
public:
    static void addTo(ActionTable& table);

    static nlohmann::json lijinDuihuanItems(Backend& backend, const ActionRequest& request);
    static nlohmann::json getDuiHuanItemInfoDetail(Backend& backend, const ActionRequest& request);
    static nlohmann::json lijinDuiHuan(Backend& backend, const ActionRequest& request);
    static nlohmann::json myDuiHuanJiLu(Backend& backend, const ActionRequest& request);
};

}
