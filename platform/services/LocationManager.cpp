/*
 * A manager keeps its settings itself and records each call in LocationServices' log. Starting
 * registers it with LocationServices, which later calls deliver from the main loop.
 */
#include "platform/services/LocationManager.h"

#include "platform/services/LocationServices.h"

#include <utility>

namespace platform {

std::shared_ptr<LocationManager> LocationManager::create()
{
    // The constructor is private, so the object is made with new here; ownership by a shared_ptr
    // is what lets startUpdatingLocation call shared_from_this.
    return std::shared_ptr<LocationManager>(new LocationManager);
}

bool LocationManager::locationServicesEnabled()
{
    return LocationServices::shared().isEnabled();
}

LocationAuthorizationStatus LocationManager::authorizationStatus()
{
    return LocationServices::shared().authorizationStatus();
}

void LocationManager::setDesiredAccuracy(double metres)
{
    LocationServices::shared().m_log.record("setDesiredAccuracy", { { "metres", metres } });
    m_desiredAccuracy = metres;
}

void LocationManager::setDistanceFilter(double metres)
{
    LocationServices::shared().m_log.record("setDistanceFilter", { { "metres", metres } });
    m_distanceFilter = metres;
}

void LocationManager::requestAlwaysAuthorization()
{
    auto& device = LocationServices::shared();
    device.m_log.record("requestAlwaysAuthorization");
    device.answerAuthorizationRequest();
}

void LocationManager::startUpdatingLocation()
{
    auto& device = LocationServices::shared();
    device.m_log.record("startUpdatingLocation");
    m_updating = true;
    device.startUpdating(shared_from_this());
}

void LocationManager::stopUpdatingLocation()
{
    LocationServices::shared().m_log.record("stopUpdatingLocation");
    // Only the flag is cleared: offers already posted check isUpdating when they run, so they
    // deliver nothing.
    m_updating = false;
}

void LocationManager::deliver(const Location& location)
{
    // The first position always passes, and so does every position when the filter is zero or
    // less. With a 50 m filter a 30 m move is dropped and m_lastDelivered stays, so later moves
    // are measured from the last position delivered, not the last one offered.
    if (m_lastDelivered && m_distanceFilter > 0 && location.distanceFrom(*m_lastDelivered) < m_distanceFilter)
        return;
    auto previous = std::exchange(m_lastDelivered, location);
    // The position counts as delivered even when the delegate is gone.
    if (auto delegate = m_delegate.lock())
        delegate->locationManager(*this, location, previous);
}

}
