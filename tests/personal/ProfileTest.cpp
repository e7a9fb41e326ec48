/*
 * Tests the profile form. It loads the user's details on open and shows the sex by which button
 * carries the chosen picture. It requires both name and address before it submits, and on success
 * marks an existing archived summary complete. The tests also check that the centre's badge clears
 * and that short screens lift the address field above the keyboard. The fixture scripts the load
 * reply before pushing the form and reads back the fields of the last submit request.
 */
#include "tests/personal/PersonalTest.h"

#include "account/MyInfoDetailController.h"
#include "account/PersonCenterController.h"
#include "account/SecCustomCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;
using namespace personal_test;

namespace {

class Profile : public PersonalScreens {
protected:
    std::shared_ptr<MyInfoDetailController> openForm(const Value& info)
    {
        // The load reply is scripted before the push, so the request the form sends when it opens
        // gets this info.
        server.replyToAction("myDetailInfo", json({ { "result", 10000 }, { "info", info } }));
        return app->open(std::make_shared<MyInfoDetailController>());
    }
    // The sex button that shows the chosen picture.
    static std::string chosenSex(const std::shared_ptr<MyInfoDetailController>& form)
    {
        // Joins the sex of each button that shows the chosen picture: none gives an empty string
        // and two would give two characters.
        std::string chosen;
        for (const auto& button : form->btnArray()) {
            auto picture = button->currentBackgroundImage();
            if (picture && picture->name() == "completeInfo_03")
                chosen += button->tag() == MyInfoDetailController::maleTag ? "男" : "女";
        }
        return chosen;
    }
    std::map<std::string, std::string> lastSubmit() const
    {
        auto sent = server.requestsToAction("submitDetailInfo");
        std::map<std::string, std::string> fields;
        if (!sent.empty())
            for (const char* key : { "account", "nickname", "sex", "address" })
                fields[key] = sent.back().form()[key];
        return fields;
    }
};

}

TEST_F(Profile, SexShownAndSent)
{
    start();
    server.replyToAction("submitDetailInfo", json({ { "result", 10000 } }));
    static const struct {
        const char* name;
        OptionalValue serverSex;
        int tap; // 0: none
        const char* shown;
        const char* sent;
    } cases[] = {
        { "1", Value(1), 0, "男", "1" },
        { "\"1\"", Value("1"), 0, "男", "1" },
        { "2", Value(2), 0, "女", "2" },
        { "0 is sent back unchanged", Value(0), 0, "女", "0" },
        { "null", Value(nullptr), 0, "女", "2" },
        { "none: the sex on show", std::nullopt, 0, "女", "2" },
        { "1, then 女", Value(1), MyInfoDetailController::femaleTag, "女", "2" },
        { "2, then 男", Value(2), MyInfoDetailController::maleTag, "男", "1" },
    };
    // The cases show the rules. 1 or the text 1 picks male, and any other value, including 0,
    // shows female. A number is sent back as it came unless a button is tapped, while a null or
    // absent sex sends 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value info { { "nickname", "张三" }, { "address", "北京市" } };
        if (c.serverSex)
            info["sex"] = *c.serverSex;
        auto form = openForm(info);
        EXPECT_EQ(form->title(), "完善个人资料");
        EXPECT_EQ(form->nameField()->text(), "张三");
        EXPECT_EQ(form->addressField()->text(), "北京市");
        if (c.tap) {
            ASSERT_TRUE(app->tapTag(c.tap));
        }
        EXPECT_EQ(chosenSex(form), c.shown);
        // The done button sends the form as it stands.
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::doneTag));
        EXPECT_EQ(lastSubmit(), (std::map<std::string, std::string> { { "account", "13800138000" }, { "nickname", "张三" }, { "sex", c.sent }, { "address", "北京市" } }));
        app->navigationController()->popViewControllerAnimated(false);
        // Leaving and waiting two seconds clears the toast before the next case opens a new form
        // on the same app.
        app->advance(2s);
    }
}

TEST_F(Profile, NameAndAddressMustBothBeFilledIn)
{
    start();
    server.replyToAction("submitDetailInfo", json({ { "result", 10000 } }));
    static const struct {
        const char* name;
        const char* address;
        bool sent;
    } cases[] = {
        { "", "北京市", false },
        { "   ", "北京市", false },
        { "张三", "", false },
        { "张三", "  ", false },
        { " 张三 ", "北京市 ", true }, // sent as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.address);
        server.clearRequests();
        auto form = openForm({ { "sex", 1 } });
        EXPECT_EQ(form->nameField()->placeholder(), "请输入姓名");
        EXPECT_EQ(form->addressField()->placeholder(), "请输入地址");
        // typeInto is let off only for empty text, so a failure to type real text still stops the
        // case.
        ASSERT_TRUE(app->typeInto(MyInfoDetailController::nameFieldTag, c.name) || !*c.name);
        ASSERT_TRUE(app->typeInto(MyInfoDetailController::addressFieldTag, c.address) || !*c.address);
        // Ends editing before done is tapped.
        app->pressReturn();
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::doneTag));
        // Text of only spaces counts as empty, yet a padded value is sent without trimming.
        if (c.sent) {
            EXPECT_TRUE(app->visibleAlerts().empty());
            EXPECT_EQ(lastSubmit()["nickname"], c.name);
            EXPECT_EQ(lastSubmit()["address"], c.address);
        } else {
            ASSERT_EQ(app->visibleAlerts().size(), 1u);
            EXPECT_EQ(app->visibleAlerts().front()->title(), "温馨提示");
            EXPECT_EQ(app->visibleAlerts().front()->message(), "请将信息填写完整");
            EXPECT_TRUE(server.requestsToAction("submitDetailInfo").empty());
            // Dismissing the alert leaves nothing on screen to block the next case.
            app->tapAlertButton("确定");
        }
        app->navigationController()->popViewControllerAnimated(false);
        app->advance(2s);
    }
}

TEST_F(Profile, SubmitMarksOnlyAnExistingSummaryComplete)
{
    static const struct {
        const char* name;
        bool archivedBefore;
        ScriptedReply reply;
        bool complete; // the archive's flag afterwards
        bool toast;
    } cases[] = {
        { "10000", true, json({ { "result", 10000 } }), true, true },
        { "10000 without a summary", false, json({ { "result", 10000 } }), false, true },
        { "other code", true, json({ { "result", 10001 } }), false, false },
        { "failed request", true, failure(), false, false },
    };
    // Success sets detailInfo to 1 in an existing archive but never creates one; other codes and
    // failures leave it at 0, and only success shows the toast.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server.replyToAction("submitDetailInfo", c.reply);
        if (c.archivedBefore)
            archive({ { "lijin", 12.5 }, { "friendCount", 3 }, { "detailInfo", 0 }, { "inviteKey", "K42" } });
        auto form = openForm({ { "nickname", "张三" }, { "sex", 2 }, { "address", "北京市" } });
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::doneTag));
        app->advance(200ms); // the overlay's fade

        EXPECT_FALSE(app->overlayShown());
        EXPECT_EQ(app->toastText(), c.toast ? std::optional<std::string>("提交成功") : std::nullopt);
        EXPECT_EQ(app->topScreen(), form); // the form stays open
        EXPECT_EQ(archiveExists(), c.archivedBefore);
        // archived() is null when no archive was written, so the case without a summary skips
        // these checks.
        if (auto info = archived()) {
            EXPECT_EQ(info->detailInfo(), c.complete ? 1 : 0);
            // The rest of the summary is kept as it was.
            EXPECT_EQ(info->lijin(), 12.5);
            EXPECT_EQ(info->friendCount(), 3);
            EXPECT_EQ(info->inviteKey(), Value("K42"));
        }
    }
}

TEST_F(Profile, CentreBadgeGoesAfterASubmit)
{
    start();
    // detailInfo 0 makes the centre show the badge.
    archive({ { "lijin", 1 }, { "detailInfo", 0 } });
    server.replyToAction("myDetailInfo", json({ { "result", 10000 }, { "info", { { "nickname", "张三" }, { "sex", 1 }, { "address", "北京市" } } } }));
    server.replyToAction("submitDetailInfo", json({ { "result", 10000 } }));
    auto centre = app->open(std::make_shared<PersonCenterController>());
    // The static cast takes row 1 to be a SecCustomCell, as the centre's own test checks.
    auto badge = [&] { return std::static_pointer_cast<SecCustomCell>(centre->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)))->lastLabel()->text(); };
    EXPECT_EQ(badge(), "待完善");

    ASSERT_TRUE(app->tap(centre->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0))));
    // A second lets the push and the form's load finish before done is tapped.
    app->advance(1s);
    ASSERT_TRUE(app->topScreenAs<MyInfoDetailController>());
    ASSERT_TRUE(app->tapTag(MyInfoDetailController::doneTag));
    EXPECT_EQ(app->toastText(), "提交成功");
    app->navigationController()->popViewControllerAnimated(false);
    app->runUntilIdle();
    EXPECT_EQ(app->topScreen(), centre);
    // The same centre shows the badge cleared on its return, without being opened again.
    EXPECT_EQ(badge(), "");
}

TEST_F(Profile, FailedLoadGivesAnEmptyForm)
{
    start();
    server.replyToAction("myDetailInfo", failure());
    auto form = app->open(std::make_shared<MyInfoDetailController>());
    EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
    // On failure the fields stay empty and the female button shows as chosen, the same as for a
    // missing sex.
    ASSERT_TRUE(form->nameField());
    EXPECT_EQ(form->nameField()->text(), "");
    EXPECT_EQ(form->addressField()->text(), "");
    EXPECT_EQ(chosenSex(form), "女");
}

TEST_F(Profile, ShortScreensLiftTheAddressAboveTheKeyboard)
{
    static const struct {
        Size screen;
        double lift;
    } cases[] = {
        { TestApp::screen480, 50 },
        { TestApp::screen568, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.height);
        start(c.screen);
        auto form = openForm({ { "nickname", "张三" } });
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::addressFieldTag));
        app->advance(100ms); // halfway along a straight line
        // presentationBounds gives the value in flight: on a 200 ms straight-line move, 100 ms in
        // shows 25 of the 50 points.
        EXPECT_DOUBLE_EQ(form->scrollView()->presentationBounds().y(), c.lift / 2);
        app->advance(100ms);
        EXPECT_EQ(form->scrollView()->contentOffset().y, c.lift);
        // Return lets the form back down to offset 0.
        app->pressReturn();
        app->advance(200ms);
        EXPECT_EQ(form->scrollView()->contentOffset().y, 0);
        // The name field sits high enough never to need a lift.
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::nameFieldTag));
        app->advance(200ms);
        EXPECT_EQ(form->scrollView()->contentOffset().y, 0);

        // A tap beside the fields lets the form down and the keyboard go.
        ASSERT_TRUE(app->tapTag(MyInfoDetailController::addressFieldTag));
        app->advance(200ms);
        // 254 minus the lift puts the tap 10 points below the card as it sits on screen: y = 214
        // on the 480 screen and 264 on the 568 one.
        ASSERT_TRUE(app->tapPoint({ 160, 254 - c.lift + 10 })); // just below the card
        app->advance(200ms);
        EXPECT_EQ(form->scrollView()->contentOffset().y, 0);
        EXPECT_FALSE(form->addressField()->isFirstResponder());
    }
}
