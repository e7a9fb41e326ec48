#include "ServicesFixture.h"

#include "platform/services/Geocoder.h"

using namespace platform;

namespace {

class Recorder : public LocationManagerDelegate {
public:
    void locationManager(LocationManager&, const Location& newLocation, const std::optional<Location>& oldLocation) override
    {
        updates.push_back({ newLocation, oldLocation });
    }
    std::vector<std::pair<Location, std::optional<Location>>> updates;
};

// Shenzhen, and points due north of it (0.001 degrees of latitude is about 111 metres).
const Location shenzhen { 22.543, 114.058 };
Location north(double metres) { return { shenzhen.latitude + metres / 111'195.0, shenzhen.longitude }; }

class LocationTest : public ServicesTest {
protected:
    // The manager as the app sets it up: best accuracy, 100 m filter, asking for always.
    std::shared_ptr<LocationManager> startManager()
    {
        auto manager = LocationManager::create();
        manager->setDelegate(m_recorder);
        manager->setDesiredAccuracy(LocationManager::accuracyBest);
        manager->setDistanceFilter(100);
        if (LocationManager::authorizationStatus() == LocationAuthorizationStatus::NotDetermined)
            manager->requestAlwaysAuthorization();
        manager->startUpdatingLocation();
        return manager;
    }

    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
};

}

TEST_F(LocationTest, PositionsReachTheDelegateLaterAndOnlyAfterAMoveOfTheFilter)
{
    auto& device = LocationServices::shared();
    device.moveTo(shenzhen);
    auto manager = startManager();
    EXPECT_TRUE(m_recorder->updates.empty());
    runLoop();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::AuthorizedAlways);
    ASSERT_EQ(m_recorder->updates.size(), 1u);
    EXPECT_EQ(m_recorder->updates[0].first, shenzhen);
    EXPECT_FALSE(m_recorder->updates[0].second.has_value());

    device.moveTo(north(60));
    runLoop();
    EXPECT_EQ(m_recorder->updates.size(), 1u) << "60 m is inside the filter";
    device.moveTo(north(150));
    runLoop();
    ASSERT_EQ(m_recorder->updates.size(), 2u);
    EXPECT_EQ(m_recorder->updates[1].first, north(150));
    EXPECT_EQ(m_recorder->updates[1].second, shenzhen);

    manager->stopUpdatingLocation();
    device.moveTo(north(1000));
    runLoop();
    EXPECT_EQ(m_recorder->updates.size(), 2u);
    EXPECT_EQ(device.log().names(), (std::vector<std::string> { "setDesiredAccuracy", "setDistanceFilter", "requestAlwaysAuthorization", "startUpdatingLocation", "stopUpdatingLocation" }));
}

TEST_F(LocationTest, NothingArrivesWhileLocationIsOffOrDenied)
{
    static const struct {
        const char* name;
        bool enabled;
        LocationAuthorizationStatus status;
        LocationAuthorizationStatus answer;
    } cases[] = {
        { "services switched off", false, LocationAuthorizationStatus::AuthorizedAlways, LocationAuthorizationStatus::AuthorizedAlways },
        { "denied for the app", true, LocationAuthorizationStatus::Denied, LocationAuthorizationStatus::AuthorizedAlways },
        { "user says no when asked", true, LocationAuthorizationStatus::NotDetermined, LocationAuthorizationStatus::Denied },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocationServices::resetForTesting();
        m_recorder->updates.clear();
        auto& device = LocationServices::shared();
        device.setEnabled(c.enabled);
        device.setAuthorizationStatus(c.status);
        device.setAuthorizationAnswer(c.answer);
        device.moveTo(shenzhen);
        EXPECT_EQ(LocationManager::locationServicesEnabled(), c.enabled);
        auto manager = startManager();
        runLoop();
        device.moveTo(north(500));
        runLoop();
        EXPECT_TRUE(m_recorder->updates.empty());
    }

    // Switching location back on brings the position to a manager that kept updating.
    LocationServices::resetForTesting();
    auto& device = LocationServices::shared();
    device.setEnabled(false);
    device.setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    device.moveTo(shenzhen);
    auto manager = startManager();
    runLoop();
    device.setEnabled(true);
    runLoop();
    EXPECT_EQ(m_recorder->updates.size(), 1u);
}

TEST_F(LocationTest, GeocoderAnswersTheNearestKnownPlaceOrAnError)
{
    auto& device = LocationServices::shared();
    Placemark place;
    place.location = shenzhen;
    place.country = "中国";
    place.administrativeArea = "广东省";
    place.locality = "深圳市";
    device.moveTo(place);

    Geocoder geocoder;
    std::vector<std::pair<std::vector<Placemark>, std::optional<ServiceError>>> answers;
    auto record = [&](const std::vector<Placemark>& places, const std::optional<ServiceError>& error) { answers.push_back({ places, error }); };

    geocoder.reverseGeocodeLocation(north(2000), record);
    EXPECT_TRUE(answers.empty());
    runLoop();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].first.size(), 1u);
    EXPECT_EQ(answers[0].first[0].administrativeArea, "广东省");
    EXPECT_EQ(answers[0].first[0].locality, "深圳市");
    EXPECT_FALSE(answers[0].second.has_value());

    geocoder.reverseGeocodeLocation({ 39.9, 116.4 }, record); // nothing known near Beijing
    device.setNextGeocodeError({ 2, "network" });
    geocoder.reverseGeocodeLocation(shenzhen, record);
    geocoder.geocodeAddressString("深圳市", record);
    runLoop();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1].second->code, Geocoder::errorFoundNoResult);
    EXPECT_EQ(answers[2].second->code, 2);
    EXPECT_TRUE(answers[2].first.empty());
    EXPECT_EQ(answers[3].second->code, Geocoder::errorFoundNoResult);
}
