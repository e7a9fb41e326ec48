/*
 * Wraps the platform location manager and geocoder in one lazily created shared instance. Callers
 * register a coordinate or address callback and start updates. Each position from the delegate
 * goes to the coordinate callback. When an address callback is set, the position is also
 * reverse-geocoded: its province and city are cut to two characters, saved under currentProvince
 * and currentCity, and passed on. Callbacks stay set, so every later update answers them again.
 */
#include "support/ZJLocationManager.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "support/MyTool.h"

using namespace platform;

namespace {

std::shared_ptr<ZJLocationManager>& sharedSlot()
{
    // A function-local static holds the one instance, so resetShared can empty it and the next
    // shareLocation builds a fresh one.
    static std::shared_ptr<ZJLocationManager> instance;
    return instance;
}

// A name shorter than two characters is kept whole; a missing one stays missing.
std::optional<std::string> firstTwo(const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    return Text::substring(*name, 0, 2);
}


}

std::shared_ptr<ZJLocationManager> ZJLocationManager::shareLocation()
{
    auto& instance = sharedSlot();
    if (!instance)
        instance = std::make_shared<ZJLocationManager>();
    return instance;
}

void ZJLocationManager::resetShared()
{
    if (auto& instance = sharedSlot()) {
        // The check stops updates only when manager() has made one, so no manager is created just
        // to be stopped.
        if (instance->m_manager)
            instance->m_manager->stopUpdatingLocation();
        instance.reset();
    }
}

void ZJLocationManager::getCurrentDetailAddress(AddressBlock addressBlock)
{
    m_addressBlock = std::move(addressBlock);
    startLocation();
}

void ZJLocationManager::getCurrentLocationCoordinate(CoordinateBlock coordinateBlock)
{
    m_coordinateBlock = std::move(coordinateBlock);
    startLocation();
}

void ZJLocationManager::addressWithlonString(const std::string& lonString, const std::string& latString, AddressBlock addressBlock)
{
    if (lonString.empty() || latString.empty())
        return;
    m_addressBlock = std::move(addressBlock);
    // The Location is built latitude first, so the second text becomes the first coordinate. An
    // empty text on either side returns without calling the block.
    getAddressWithLocation({ Values::doubleValue(Value(latString)), Values::doubleValue(Value(lonString)) });
}

void ZJLocationManager::coordinateWithAddress(const std::string& address, CoordinateCompletion completion)
{
    if (address.empty())
        return;
    geocoder()->geocodeAddressString(address, [completion = std::move(completion)](const std::vector<Placemark>& places, const std::optional<ServiceError>& error) {
        if (error || places.empty()) {
            if (completion)
                completion({ 0, 0 });
            return;
        }
        const auto& place = places.front();
        // Missing placemark parts log as "(null)", and the parts are joined with no separator.
        auto part = [](const std::optional<std::string>& name) { return name.value_or("(null)"); };
        Log::write(part(place.country) + part(place.administrativeArea) + part(place.locality) + part(place.subLocality) + part(place.thoroughfare) + part(place.subThoroughfare));
        if (completion)
            completion(place.location);
    });
}

void ZJLocationManager::startLocation()
{
    // Any status other than Denied lets updates start, including a status not yet decided.
    if (LocationManager::locationServicesEnabled() && LocationManager::authorizationStatus() != LocationAuthorizationStatus::Denied) {
        manager()->startUpdatingLocation();
        return;
    }
    auto alert = std::make_shared<AlertView>("提示", "需要开启定位服务,请到设置->隐私,打开定位服务", std::weak_ptr<AlertViewDelegate>(), "确定");
    alert->show();
}

void ZJLocationManager::locationManager(LocationManager&, const Location& newLocation, const std::optional<Location>&)
{
    if (m_coordinateBlock)
        m_coordinateBlock(newLocation.latitude, newLocation.longitude);
    if (m_addressBlock)
        getAddressWithLocation(newLocation);
}

void ZJLocationManager::getAddressWithLocation(const Location& location)
{
    geocoder()->reverseGeocodeLocation(location, [weak = weak_from_this()](const std::vector<Placemark>& places, const std::optional<ServiceError>& error) {
        // The lookup holds only a weak reference, so an instance dropped by resetShared is not
        // kept alive and its answer is discarded.
        if (auto self = weak.lock())
            self->answerAddress(places, error);
    });
}

void ZJLocationManager::answerAddress(const std::vector<Placemark>& places, const std::optional<ServiceError>& error)
{
    // The callback of the latest request is the one told, whichever lookup answers.
    auto block = m_addressBlock;
    if (error || places.empty()) {
        if (block)
            block(std::nullopt, std::nullopt);
        return;
    }
    const auto& place = places.front();
    auto province = firstTwo(place.administrativeArea);
    auto city = firstTwo(place.locality);
    // Values are saved before the callback runs, and only on success. For "广东省" and "深圳市" the
    // saved values and the block's arguments are "广东" and "深圳".
    MyTool::saveObject(Values::fromString(province), "currentProvince");
    MyTool::saveObject(Values::fromString(city), "currentCity");
    if (block)
        block(province, city);
}

std::shared_ptr<LocationManager> ZJLocationManager::manager()
{
    if (!m_manager) {
        m_manager = LocationManager::create();
        // weak_from_this is set only when the instance is owned by a shared_ptr, as
        // shareLocation's make_shared does.
        m_manager->setDelegate(weak_from_this());
        m_manager->setDesiredAccuracy(LocationManager::accuracyBest);
        if (Values::doubleValue(Value(AppEnvironment::shared().device().systemVersion)) >= 8)
            m_manager->requestAlwaysAuthorization();
        m_manager->setDistanceFilter(100);
    }
    return m_manager;
}

std::shared_ptr<Geocoder> ZJLocationManager::geocoder()
{
    // One geocoder serves both forward and reverse lookups.
    if (!m_geocoder)
        m_geocoder = std::make_shared<Geocoder>();
    return m_geocoder;
}
