#include "platform/services/OfferWall2Client.h"

namespace platform {

namespace {
struct WallState {
    ServiceCallLog log { "wall2" };
    bool showing { false };
    std::weak_ptr<void> presenter;
};

WallState& state()
{
    static WallState instance;
    return instance;
}
}

OfferWall2Client::OfferWall2Client(std::string publisherId, std::optional<std::string> userId)
    : m_publisherId(std::move(publisherId))
    , m_userId(std::move(userId))
{
    state().log.record("init", { { "publisherId", m_publisherId }, { "userId", m_userId ? Value(*m_userId) : Value(nullptr) } });
}

void OfferWall2Client::presentOfferWall(std::weak_ptr<void> presenter, int type)
{
    auto& wall = state();
    wall.log.record("presentOfferWall", { { "publisherId", m_publisherId }, { "type", type }, { "presenter", !presenter.expired() } });
    wall.showing = true;
    wall.presenter = std::move(presenter);
}

bool OfferWall2Client::isShowing() { return state().showing; }
std::shared_ptr<void> OfferWall2Client::presenter() { return state().presenter.lock(); }
const ServiceCallLog& OfferWall2Client::log() { return state().log; }

void OfferWall2Client::closeWall()
{
    auto& wall = state();
    if (!wall.showing)
        return;
    wall.log.record("closeWall");
    wall.showing = false;
    wall.presenter.reset();
}

void OfferWall2Client::resetForTesting()
{
    state() = WallState();
}

}
