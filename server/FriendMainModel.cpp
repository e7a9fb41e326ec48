#include "server/FriendMainModel.h"

namespace {
std::string describe(const std::shared_ptr<FriendDescribModel>& level)
{
    // A level that was never set prints as "%@" prints nothing.
    return level ? level->description() : platform::Values::description(platform::OptionalValue {});
}
}

std::string FriendMainModel::description() const
{
    return "first=" + describe(m_firstModel) + ",second=" + describe(m_secondModel) + ",third=" + describe(m_thirdModel)
        + ",invite=" + platform::Values::description(m_invitecode);
}
