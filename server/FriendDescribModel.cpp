/*
 * Builds the text form of one referral level; the total prints with six decimals through "%f".
 */
#include "server/FriendDescribModel.h"

std::string FriendDescribModel::description() const
{
    return "grade=" + platform::Values::description(m_gradeFriend) + ",number=" + std::to_string(m_numberPeople)
        + ",ratio=" + std::to_string(m_additionRatio) + ",total=" + platform::Values::format("%f", m_totaladdition);
}
