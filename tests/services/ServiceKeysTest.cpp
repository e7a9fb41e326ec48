#include "ServicesFixture.h"

#include "platform/foundation/AppEnvironment.h"

#include <regex>

using namespace platform;

using ServiceKeysTest = ServicesTest;

// The outside clients reject credentials of the wrong form, so a mistyped setting only
// shows on a real device; check the forms here.
TEST_F(ServiceKeysTest, EveryClientKeyIsSetInItsForm)
{
    static const struct {
        const char* name;
        const char* form;
    } keys[] = {
        { "sms.appKey", "[0-9a-f]{12}" },
        { "sms.appSecret", "[0-9a-f]{32}" },
        { "share.appKey", "[0-9a-f]{12}" },
        { "wechat.appId", "wx[0-9a-f]{16}" },
        { "wechat.appSecret", "[0-9a-f]{32}" },
        { "qq.appId", "[0-9]{10}" },
        { "qzone.appSecret", "[0-9a-f]{32}" },
        { "wall1.appId", "[0-9a-f]{16}" },
        { "wall1.appSecret", "[0-9a-f]{16}" },
        { "wall2.publisherId", "[0-9A-Za-z]{18}" },
        { "wall5.appKey", "[0-9a-f]{32}" },
        { "wall7.appId", "[0-9A-Za-z]{15}" },
        { "analytics.appKey", "[0-9a-f]{24}" },
    };
    for (auto& key : keys) {
        SCOPED_TRACE(key.name);
        EXPECT_TRUE(std::regex_match(AppEnvironment::shared().serviceKey(key.name), std::regex(key.form)));
    }
}
