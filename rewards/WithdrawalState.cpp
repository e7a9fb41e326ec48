/*
 * Looks a state up in a fixed table that pairs it with its list text and its picture name. An
 * unknown state yields empty strings. The share-card type is the state itself for paid (3) and
 * approved (5), the values ShareView takes as its type.
 */
#include "rewards/WithdrawalState.h"

namespace {

struct WithdrawalStateLook {
    int state;
    const char* rowText;
    const char* picture;
};

constexpr WithdrawalStateLook withdrawalStateLooks[] = {
    { WithdrawalState::payFailed, "打款失败", "dakuanshibai.jpg" },
    { WithdrawalState::paid, "打款成功", "yidakuan.jpg" },
    { WithdrawalState::reviewFailed, "审核失败", "shenheshibai.jpg" },
    { WithdrawalState::approved, "审核通过,待打款", "shenhechengong.jpg" },
    { WithdrawalState::inReview, "审核中", "shenghezhong.jpg" },
};

// This is a linear scan over the five entries that returns the first match, or null.
const WithdrawalStateLook* withdrawalStateLook(int state)
{
    for (const auto& look : withdrawalStateLooks)
        if (look.state == state)
            return &look;
    return nullptr;
}

}

std::string WithdrawalState::rowText(int state)
{
    const auto* look = withdrawalStateLook(state);
    // No entry gives an empty string rather than dereferencing null.
    return look ? look->rowText : "";
}

std::string WithdrawalState::pictureName(int state)
{
    const auto* look = withdrawalStateLook(state);
    return look ? look->picture : "";
}

std::optional<int> WithdrawalState::shareCardType(int state)
{
    // For example, 5 gives 5, the approved card, while 4 gives no card.
    if (state == paid || state == approved)
        return state;
    return std::nullopt;
}
