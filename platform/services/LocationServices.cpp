/*
 * The shared simulated device. The setters for enabled, authorisation and position offer the
 * current position to every registered manager. Each offer is a main-loop task that checks the
 * manager and canDeliver only when it runs. Authorisation requests are answered the same way,
 * later, with the configured answer.
 */
#include "platform/services/LocationServices.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <utility>

namespace platform {

LocationServices& LocationServices::shared()
{
    static LocationServices instance;
    return instance;
}

void LocationServices::resetForTesting()
{
    // Replaces the whole state, registered managers included; tasks already posted still run,
    // against the new state.
    shared() = LocationServices();
}

bool LocationServices::canDeliver() const
{
    return m_enabled
        && (m_status == LocationAuthorizationStatus::AuthorizedAlways || m_status == LocationAuthorizationStatus::AuthorizedWhenInUse);
}

void LocationServices::setEnabled(bool enabled)
{
    m_enabled = enabled;
    offerPositionToUpdatingManagers();
}

void LocationServices::setAuthorizationStatus(LocationAuthorizationStatus status)
{
    m_status = status;
    offerPositionToUpdatingManagers();
}

void LocationServices::moveTo(const Location& location)
{
    m_position = location;
    offerPositionToUpdatingManagers();
}

void LocationServices::moveTo(const Placemark& place)
{
    addPlacemark(place);
    moveTo(place.location);
}

void LocationServices::startUpdating(const std::shared_ptr<LocationManager>& manager)
{
    // Drops expired entries and any earlier entry for this manager, so a manager is listed once
    // however often it starts.
    std::erase_if(m_managers, [&](auto& weak) {
        auto known = weak.lock();
        return !known || known == manager;
    });
    m_managers.push_back(manager);
    // A manager that starts while the device already has a position hears of it without waiting
    // for a move.
    if (m_position)
        offer(manager, *m_position);
}

void LocationServices::offerPositionToUpdatingManagers()
{
    if (!m_position)
        return;
    std::erase_if(m_managers, [](auto& weak) { return weak.expired(); });
    for (auto& manager : m_managers)
        offer(manager, *m_position);
}

void LocationServices::offer(std::weak_ptr<LocationManager> manager, Location location)
{
    // Whether the position may be delivered is decided when the task runs: the manager
    // may have stopped, or the user switched location off, in between.
    RunLoop::main().post([manager = std::move(manager), location] {
        auto target = manager.lock();
        if (target && target->isUpdating() && LocationServices::shared().canDeliver())
            target->deliver(location);
    });
}

void LocationServices::answerAuthorizationRequest()
{
    if (m_status != LocationAuthorizationStatus::NotDetermined)
        return;
    // The system asks the user; the answer comes after the call has returned.
    RunLoop::main().post([] {
        auto& device = LocationServices::shared();
        // Checked again when the task runs, so a status set in between stands.
        // setAuthorizationStatus then offers the position, so a granted answer starts deliveries.
        if (device.m_status == LocationAuthorizationStatus::NotDetermined)
            device.setAuthorizationStatus(device.m_answer);
    });
}

std::optional<ServiceError> LocationServices::takeGeocodeError()
{
    // One-shot: taking the error clears it, so only the next request fails.
    return std::exchange(m_nextGeocodeError, std::nullopt);
}

std::vector<Placemark> LocationServices::placesNear(const Location& location) const
{
    const Placemark* nearest = nullptr;
    double nearestDistance = placeRadius;
    for (auto& place : m_places) {
        double distance = place.location.distanceFrom(location);
        // The search starts at placeRadius, so only places within 20 km count, that distance
        // included; with <= the later of two equally near places wins. Example: places at 5 km and
        // 12 km give the 5 km one; a single place at 25 km gives none.
        if (distance <= nearestDistance) {
            nearest = &place;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return {};
    return { *nearest };
}

std::vector<Placemark> LocationServices::placesFor(const std::string& address) const
{
    // The address must match a key exactly.
    auto found = m_addresses.find(address);
    return found == m_addresses.end() ? std::vector<Placemark> {} : found->second;
}

}
