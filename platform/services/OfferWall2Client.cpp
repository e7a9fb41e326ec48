/*
 * Keeps wall 2's record and its single on-screen wall in one file-local state, so every
 * OfferWall2Client instance logs into the same record and shares one presentation. Instances hold
 * only their publisher and user ids, and the wall's close button calls the static closeWall.
 */
#include "platform/services/OfferWall2Client.h"

#include "platform/services/OfferWallPresentation.h"

#include <utility>

namespace platform {

namespace {
struct Wall2State {
    ServiceCallLog log { "wall2" };
    OfferWallPresentation onScreen;
};

Wall2State& wall2()
{
    static Wall2State instance;
    return instance;
}
}

OfferWall2Client::OfferWall2Client(std::string publisherId, std::optional<std::string> userId)
    : m_publisherId(std::move(publisherId))
    , m_userId(std::move(userId))
{
    wall2().log.record("init", { { "publisherId", m_publisherId }, { "userId", m_userId ? Value(*m_userId) : Value(nullptr) } });
}

void OfferWall2Client::presentOfferWall(std::weak_ptr<ViewController> presenter, int type)
{
    auto& wall = wall2();
    wall.log.record("presentOfferWall", { { "publisherId", m_publisherId }, { "type", type }, { "presenter", !presenter.expired() } });
    // When the presenter has already been released, nothing is presented, but the call is still
    // logged with presenter false.
    if (auto from = presenter.lock())
        wall.onScreen.show(wallName, std::move(from), [] { closeWall(); });
}

bool OfferWall2Client::isShowing() { return wall2().onScreen.isShowing(); }
std::shared_ptr<ViewController> OfferWall2Client::presenter() { return wall2().onScreen.presenter(); }
const ServiceCallLog& OfferWall2Client::log() { return wall2().log; }

void OfferWall2Client::closeWall()
{
    auto& wall = wall2();
    if (!wall.onScreen.isShowing())
        return;
    wall.log.record("closeWall");
    wall.onScreen.close(nullptr);
}

void OfferWall2Client::resetForTesting()
{
    // Assigning a fresh state empties the log and clears the weak handles. It does not dismiss a
    // wall that is on screen.
    wall2() = Wall2State();
}

}
