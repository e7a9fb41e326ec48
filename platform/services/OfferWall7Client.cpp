/*
 * Wall 7 instances keep their app id, user id and weak delegate, while the log, the scripted
 * failure and the on-screen wall sit in one file-local state. showWall either uses up a scripted
 * error and reports it to the delegate on the main loop, or presents the wall.
 */
#include "platform/services/OfferWall7Client.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/OfferWallPresentation.h"

#include <utility>

namespace platform {

namespace {
struct Wall7State {
    ServiceCallLog log { "wall7" };
    std::optional<ServiceError> nextShowError;
    OfferWallPresentation onScreen;
};

Wall7State& wall7()
{
    static Wall7State instance;
    return instance;
}
}

OfferWall7Client::OfferWall7Client(std::string appId)
    : m_appId(std::move(appId))
{
    wall7().log.record("init", { { "appId", m_appId } });
}

void OfferWall7Client::setUserId(const std::optional<std::string>& userId)
{
    wall7().log.record("setUserId", { { "userId", userId ? Value(*userId) : Value(nullptr) } });
    m_userId = userId;
}

void OfferWall7Client::setStatusBarHidden(bool hidden)
{
    wall7().log.record("setStatusBarHidden", { { "hidden", hidden } });
}

void OfferWall7Client::setUpdateTime(double seconds)
{
    wall7().log.record("setUpdateTime", { { "seconds", seconds } });
}

void OfferWall7Client::showWall(bool firstOption, bool secondOption)
{
    auto& wall = wall7();
    wall.log.record("showWall", { { "firstOption", firstOption }, { "secondOption", secondOption } });
    // std::exchange clears the scripted error as it is read, so only this one showWall fails and
    // later ones present normally.
    if (auto error = std::exchange(wall.nextShowError, std::nullopt)) {
        // The delegate is captured weakly and checked when the post runs, so a delegate destroyed
        // in the meantime gets no callback.
        RunLoop::main().post([delegate = m_delegate, error = std::move(*error)] {
            if (auto target = delegate.lock())
                target->offerWallDidFail(error);
        });
        return;
    }
    // A null presenter makes the presentation pick the key window's topmost presented screen.
    wall.onScreen.show(wallName, nullptr, [] { closeWall(); });
}

void OfferWall7Client::failNextShow(ServiceError error) { wall7().nextShowError = std::move(error); }
bool OfferWall7Client::isShowing() { return wall7().onScreen.isShowing(); }
const ServiceCallLog& OfferWall7Client::log() { return wall7().log; }

void OfferWall7Client::closeWall()
{
    auto& wall = wall7();
    if (!wall.onScreen.isShowing())
        return;
    wall.log.record("closeWall");
    wall.onScreen.close(nullptr);
}

void OfferWall7Client::resetForTesting()
{
    wall7() = Wall7State();
}

}
