/*
 * Answers both kinds of geocoding request from LocationServices. Each request is logged and takes
 * the one-shot error if one is set, else looks places up; answer then posts the result to the main
 * run loop.
 */
#include "platform/services/Geocoder.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/LocationServices.h"

namespace platform {

namespace {
void answer(std::vector<Placemark> places, std::optional<ServiceError> error, Geocoder::Completion completion)
{
    // An empty success becomes the geocoder's no-result error, so a completion never gets no
    // places with no error.
    if (!error && places.empty())
        error = ServiceError { Geocoder::errorFoundNoResult, "no place found" };
    if (error)
        places.clear();
    // Posting makes the completion run after the request has returned, though the answer is known
    // now; a null completion is skipped.
    RunLoop::main().post([places = std::move(places), error = std::move(error), completion = std::move(completion)] {
        if (completion)
            completion(places, error);
    });
}
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion)
{
    auto& device = LocationServices::shared();
    device.m_log.record("reverseGeocodeLocation", { { "latitude", location.latitude }, { "longitude", location.longitude } });
    auto error = device.takeGeocodeError();
    answer(error ? std::vector<Placemark> {} : device.placesNear(location), std::move(error), std::move(completion));
}

void Geocoder::geocodeAddressString(const std::string& address, Completion completion)
{
    auto& device = LocationServices::shared();
    device.m_log.record("geocodeAddressString", { { "address", address } });
    auto error = device.takeGeocodeError();
    answer(error ? std::vector<Placemark> {} : device.placesFor(address), std::move(error), std::move(completion));
}

}
