/*
 * Checks that push tagging answers only when the main loop runs, with a result code and the tags
 * and alias it applied. A scripted failure code must leave the device's earlier tags and alias
 * untouched. The log records the calls in order.
 */
#include "ServicesFixture.h"

using namespace platform;

using PushServiceTest = ServicesTest;

TEST_F(PushServiceTest, TaggingAnswersLaterWithItsResultCode)
{
    auto& push = PushService::shared();
    // The three type flags combined are logged as 7.
    push.registerForRemoteNotificationTypes(PushService::typeBadge | PushService::typeSound | PushService::typeAlert);
    push.setupWithOption(std::nullopt);

    struct Answer {
        int code;
        std::optional<PushService::Tags> tags;
        std::optional<std::string> alias;
    };
    std::vector<Answer> answers;
    auto record = [&](int code, const std::optional<PushService::Tags>& tags, const std::optional<std::string>& alias) {
        answers.push_back({ code, tags, alias });
    };

    // With the alias given as nullopt, the answer carries no alias and the log records it as null.
    push.setTagsAndAlias({ "260305", "广东", "深圳" }, std::nullopt, record);
    EXPECT_TRUE(answers.empty());
    runLoop();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 0);
    EXPECT_EQ(answers[0].tags, (PushService::Tags { "260305", "广东", "深圳" }));
    EXPECT_FALSE(answers[0].alias.has_value());
    EXPECT_EQ(push.tags(), (PushService::Tags { "260305", "广东", "深圳" }));

    // A failed tagging reports its code and leaves the device's tags and alias as they were.
    push.setAlias("a13800138000", record);
    runLoop();
    // Makes the following setTagsAndAlias answer with code 6002.
    push.setNextResultCode(6002);
    push.setTagsAndAlias({ "N_login" }, "111", record);
    runLoop();
    // Three answers: the first tagging, the alias, and the failed tagging.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].code, 6002);
    EXPECT_EQ(push.tags(), (PushService::Tags { "260305", "广东", "深圳" }));
    EXPECT_EQ(push.alias(), "a13800138000");

    EXPECT_EQ(push.log().names(), (std::vector<std::string> { "registerForRemoteNotificationTypes", "setupWithOption", "setTagsAndAlias", "setAlias", "setTagsAndAlias" }));
    EXPECT_EQ(push.log().calls()[0].arguments["types"], 7);
    // Call 2 in the log is the first setTagsAndAlias.
    EXPECT_EQ(push.log().calls()[2].arguments["alias"], nullptr);
}
