/*
 * Checks how AppDelegate builds push tags and an alias from a registration date and a
 * reverse-geocoded place. LocationServices moves the device or fails the lookup, and PushService's
 * log shows what was sent. Each test launches signed in, places the device, calls setTagsAliasWith
 * or resetAlias, then runs the app until idle so the lookup and the send finish before anything is
 * checked. A place found is also stored under currentProvince and currentCity, which a later
 * failed lookup falls back on.
 */
#include "app/AppDelegate.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PushService.h"
#include "platform/ui/AlertView.h"
#include "support/MyTool.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestApp;
using Tags = PushService::Tags;

namespace {

// Builds a placemark at the given latitude and a fixed longitude of 114.06; province and city are
// optional so a row can leave the locality out.
Placemark place(double latitude, std::optional<std::string> province, std::optional<std::string> city)
{
    Placemark mark;
    mark.location = { latitude, 114.06 };
    mark.administrativeArea = std::move(province);
    mark.locality = std::move(city);
    return mark;
}

// Launches already signed in and returns the delegate whose tagging methods the tests call.
std::shared_ptr<AppDelegate> launchLoggedIn(TestApp& app)
{
    app.launchSignedIn();
    return app.delegate();
}

}

// The first tag is the registration date ("N_login" without one), then the place
// found; a failed lookup falls back on the last place stored.
TEST(PushTags, TagSetTable)
{
    // The rows show the trailing province and city characters dropped, 广东省 becoming 广东 and 深圳市
    // becoming 深圳, in both tags and stored values, while one-character names such as 澳 and 门 pass
    // unchanged.
    static const struct {
        const char* name;
        std::optional<std::string> registerTime;
        std::optional<Placemark> device;  // none: the lookup fails
        OptionalValue storedProvince;
        OptionalValue storedCity;
        Tags expected;
        OptionalValue provinceAfter;
        OptionalValue cityAfter;
    } cases[] = {
        { "place found", "160305", place(22.54, "广东省", "深圳市"), std::nullopt, std::nullopt, { "160305", "广东", "深圳" }, Value("广东"), Value("深圳") },
        { "empty date", "", place(22.54, "广东省", "深圳市"), std::nullopt, std::nullopt, { "N_login", "广东", "深圳" }, Value("广东"), Value("深圳") },
        { "no date", std::nullopt, place(22.54, "广东省", "深圳市"), std::nullopt, std::nullopt, { "N_login", "广东", "深圳" }, Value("广东"), Value("深圳") },
        { "no locality", "160305", place(22.54, "广东省", std::nullopt), Value("广东"), Value("广州"), { "160305", "广东" }, Value("广东"), std::nullopt },
        { "short names", "160305", place(22.54, "澳", "门"), std::nullopt, std::nullopt, { "160305", "澳", "门" }, Value("澳"), Value("门") },
        { "failed, place stored", "160305", std::nullopt, Value("北京"), Value("朝阳"), { "160305", "北京", "朝阳" }, Value("北京"), Value("朝阳") },
        { "failed, nothing stored", "160305", std::nullopt, std::nullopt, std::nullopt, { "160305" }, std::nullopt, std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TestApp app;
        // Stored place values are written before launch; nullopt leaves the key unset.
        app.setDefault("currentProvince", row.storedProvince);
        app.setDefault("currentCity", row.storedCity);
        auto delegate = launchLoggedIn(app);
        // A row without a place still moves the device, to 30, 120, but makes the next geocode
        // fail, so the tags must come from the stored values or from the date alone.
        if (row.device)
            LocationServices::shared().moveTo(*row.device);
        else {
            LocationServices::shared().moveTo(Location { 30, 120 });
            LocationServices::shared().setNextGeocodeError({ 2, "network" });
        }
        // The alias is the same in every row, so only the date and the place vary.
        delegate->setTagsAliasWith("a13800138000", row.registerTime);
        // Lookup and send happen asynchronously; results are read only once the app is idle.
        app.runUntilIdle();
        EXPECT_EQ(PushService::shared().tags(), row.expected);
        EXPECT_EQ(PushService::shared().alias(), "a13800138000");
        // In the no-locality row the stored city 广州 is removed rather than kept, since a found
        // place replaces both stored values.
        EXPECT_EQ(MyTool::getObjectForKey("currentProvince"), row.provinceAfter);
        EXPECT_EQ(MyTool::getObjectForKey("currentCity"), row.cityAfter);
    }
}

// Location updates never stop: each move of 100 metres or more sends the tags again,
// with the latest tagging's alias and date; a shorter one sends nothing.
TEST(PushTags, EveryMoveSendsTheLatestTagging)
{
    TestApp app;
    auto delegate = launchLoggedIn(app);
    LocationServices::shared().moveTo(place(22.54, "广东省", "深圳市"));
    // A first call with neither alias nor date, followed at once by a real one: later moves must
    // resend the second, not the first.
    delegate->setTagsAliasWith(std::nullopt, std::nullopt);
    delegate->setTagsAliasWith("a13800138000", "160305");
    app.runUntilIdle();
    // Baseline of sends so far, so the checks below count only sends caused by moves.
    int sent = PushService::shared().log().count("setTagsAndAlias");

    LocationServices::shared().moveTo(place(22.5405, "广东省", "深圳市")); // about 55 m
    app.runUntilIdle();
    EXPECT_EQ(PushService::shared().log().count("setTagsAndAlias"), sent);

    // About 390 m from where the tags were last sent, over a city line.
    LocationServices::shared().moveTo(place(22.5435, "广东省", "东莞市"));
    app.runUntilIdle();
    // One more send, with the new city in the tags and in storage.
    EXPECT_EQ(PushService::shared().log().count("setTagsAndAlias"), sent + 1);
    EXPECT_EQ(PushService::shared().tags(), (Tags { "160305", "广东", "东莞" }));
    EXPECT_EQ(MyTool::getObjectForKey("currentCity"), Value("东莞"));

    // A move of tens of kilometres sends once more, still with the alias and date of the latest
    // tagging.
    LocationServices::shared().moveTo(place(23.13, "广东省", "广州市"));
    app.runUntilIdle();
    EXPECT_EQ(PushService::shared().log().count("setTagsAndAlias"), sent + 2);
    EXPECT_EQ(PushService::shared().tags(), (Tags { "160305", "广东", "广州" }));
    EXPECT_EQ(PushService::shared().alias(), "a13800138000");
}

// After logout the alias is "111"; a later move must not bring the logged-out user's
// alias (or registration date) back.
TEST(PushTags, ResetAliasIsNotUndoneByALaterMove)
{
    TestApp app;
    auto delegate = launchLoggedIn(app);
    LocationServices::shared().moveTo(place(22.54, "广东省", "深圳市"));
    delegate->setTagsAliasWith("a13800138000", "160305");
    app.runUntilIdle();
    ASSERT_EQ(PushService::shared().alias(), "a13800138000");

    // Resets the alias to "111", the value the logged-out state keeps.
    delegate->resetAlias("111");
    app.runUntilIdle();
    EXPECT_EQ(PushService::shared().alias(), "111");

    LocationServices::shared().moveTo(place(23.13, "广东省", "广州市"));
    app.runUntilIdle();
    EXPECT_EQ(PushService::shared().alias(), "111");
    // The move after the reset tags with N_login in place of the old date.
    EXPECT_EQ(PushService::shared().tags(), (Tags { "N_login", "广东", "广州" }));
    auto call = PushService::shared().log().last("setTagsAndAlias");
    ASSERT_TRUE(call);
    // The resend leaves the alias argument null, so the alias set by the reset stays in force.
    EXPECT_TRUE(call->arguments["alias"].is_null());
}

TEST(PushTags, EmptyAliasResetSendsNothing)
{
    TestApp app;
    auto delegate = launchLoggedIn(app);
    // A blank text, whitespace only and the text "(null)" are each taken as no alias, so none of
    // them leads to a setAlias call.
    for (const char* alias : { "", "  ", "(null)" })
        delegate->resetAlias(alias);
    app.runUntilIdle();
    EXPECT_EQ(PushService::shared().log().count("setAlias"), 0);
}

// With location off, or denied to the app, the user is told where to switch it on, and
// that tagging sends nothing.
TEST(PushTags, LocationOffShowsTheAlertAndSendsNoTags)
{
    // Location can be unavailable in two ways: services off while the app stays authorised, or
    // services on with the app denied.
    static const struct {
        const char* name;
        bool enabled;
        LocationAuthorizationStatus status;
    } cases[] = {
        { "services off", false, LocationAuthorizationStatus::AuthorizedAlways },
        { "denied", true, LocationAuthorizationStatus::Denied },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TestApp app;
        auto delegate = launchLoggedIn(app);
        LocationServices::shared().setEnabled(row.enabled);
        LocationServices::shared().setAuthorizationStatus(row.status);
        LocationServices::shared().moveTo(place(22.54, "广东省", "深圳市"));
        delegate->setTagsAliasWith("a13800138000", "160305");
        app.runUntilIdle();

        auto alerts = app.visibleAlerts();
        // Exactly one alert with one button, and tapping that button must dismiss it.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->title(), "提示");
        EXPECT_EQ(alerts.front()->message(), "需要开启定位服务,请到设置->隐私,打开定位服务");
        EXPECT_EQ(alerts.front()->buttonTitles(), (std::vector<std::string> { "确定" }));
        EXPECT_EQ(PushService::shared().log().count("setTagsAndAlias"), 0);
        EXPECT_TRUE(app.tapAlertButton("确定"));
        EXPECT_TRUE(app.visibleAlerts().empty());
    }
}
