/*
 * Drives the item detail screen through the payout fixture's fake server and app. Opening the
 * screen asks for item 7's detail, and the answer builds a description block plus an Alipay name
 * and account form; tapping the withdraw button sends lijinDuiHuan. Each reply is queued on the
 * server for its action before the request goes out, and runUntilIdle or advance lets replies,
 * alerts and scroll animations land. The cases cover the stock label and button colour, fields
 * filled from stored defaults, refusals, the message for each result code, what follows a success,
 * taps while a request is in flight, and keyboard scrolling.
 */
#include "tests/payout/PayoutFixture.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "rewards/CommodityDesView.h"
#include "rewards/DetailCommodityController.h"
#include "support/MyTool.h"

using namespace platform;
using namespace payout_test;

namespace {

// Gives item 7's detail with a stock count and refresh value that can be changed; the default
// refreshTime "15" is the 15:00 refresh the first test reads.
Value itemReply(const Value& countRemain, const Value& refreshTime = "15")
{
    return { { "item",
        { { "id", 7 },
            { "title", "支付宝10元" },
            { "price", 10 },
            { "countRemain", countRemain },
            { "refreshTime", refreshTime },
            { "description", "每天限量" },
            { "remarks", "提现一个工作日内到账" },
            { "picUrl", "" } } } };
}

}

// The detail of item 7 on a logged-in device, its payout answered by `exchange`.
class CommodityDetail : public PayoutScreens {
protected:
    // The detail reply has to be queued before open, because opening sends the request. The model
    // carries only id and title; everything else on screen comes from the reply.
    std::shared_ptr<DetailCommodityController> openDetail(const Value& item = itemReply(12), Size screen = TestApp::screen568)
    {
        start(screen);
        server.replyToAction("getDuiHuanItemInfoDetail", json(item));
        auto detail = std::make_shared<DetailCommodityController>();
        detail->setModel(extractModel::modelWithDictionary(Value { { "id", 7 }, { "title", "支付宝10元" } }));
        return app->open(detail);
    }
    std::shared_ptr<TextField> field(const std::shared_ptr<DetailCommodityController>& detail, int tag) const
    {
        // Returns null if nothing has the tag or the view is not a TextField.
        return std::dynamic_pointer_cast<TextField>(detail->scrollView()->viewWithTag(tag));
    }
    // Fills the form and taps "提现"; the answer is handled once the loop runs.
    bool fillAndTap(const std::shared_ptr<DetailCommodityController>& detail, const std::string& name, const std::string& account)
    {
        field(detail, DetailCommodityController::nameFieldTag)->setText(name);
        field(detail, DetailCommodityController::accountFieldTag)->setText(account);
        return UIDriver::tap(detail->withdrawButton());
    }
    // Unlike fillAndTap, runs the loop so the payout reply is handled before returning.
    bool fill(const std::shared_ptr<DetailCommodityController>& detail, const std::string& name, const std::string& account)
    {
        bool tapped = fillAndTap(detail, name, account);
        app->runUntilIdle();
        return tapped;
    }
    std::shared_ptr<Label> labelStartingWith(const std::shared_ptr<View>& within, const std::string& prefix) const
    {
        // rfind from position 0 is a starts-with test.
        return findView<Label>(within, [&](const Label& label) { return label.text().rfind(prefix, 0) == 0; });
    }
};

TEST_F(CommodityDetail, ShowsTheItemItsStockAndTheNextRefresh)
{
    auto detail = openDetail();
    EXPECT_EQ(detail->title(), "商品详情");
    auto asked = server.requestsToAction("getDuiHuanItemInfoDetail");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form()["itemId"], "7");

    auto block = findView<CommodityDesView>(detail->scrollView());
    ASSERT_TRUE(block);
    // The clock stands at 14:07:09: the refresh at 15:00 is 52.85 minutes away.
    EXPECT_EQ(labelTexts(block), (std::vector<std::string> { "支付宝10元", "￥10.00", "(52分钟后刷新)", "当前剩余12个", "每天限量", "提现一个工作日内到账" }));
    // The form sits below the block, which grows with the remarks.
    auto name = field(detail, DetailCommodityController::nameFieldTag);
    auto account = field(detail, DetailCommodityController::accountFieldTag);
    ASSERT_TRUE(name && account);
    EXPECT_EQ(name->center().y, block->frame().maxY() + 30);
    EXPECT_EQ(account->center().y, name->center().y + 40);
    // The button is 260 wide at x 30, so it has 30 on each side of the 320 screen.
    EXPECT_EQ(detail->withdrawButton()->frame(), Rect(30, account->frame().maxY() + 20, 260, 35));
    EXPECT_EQ(name->returnKeyType(), ReturnKeyType::Next);
    EXPECT_EQ(account->returnKeyType(), ReturnKeyType::Done);
}

TEST_F(CommodityDetail, ItemsWithoutStockCannotBePaidOut)
{
    const Color grey = Color::rgb(90, 90, 90);
    const Color orange = Color::rgb(250, 100, 25);
    // Stock values and the label each gives: 0.5 and null both read as 0, and -3 is shown as it
    // is. Only counts of one or more can be paid out.
    static const struct {
        Value countRemain;
        const char* stock;
        bool payable;
    } cases[] = {
        { 12, "当前剩余12个", true },
        { 1, "当前剩余1个", true },
        { 0, "当前剩余0个", false },
        // Less than one piece shows as 0, and 0 is what the button goes by.
        { 0.5, "当前剩余0个", false },
        { -3, "当前剩余-3个", false },
        { nullptr, "当前剩余0个", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        auto detail = openDetail(itemReply(c.countRemain));
        auto stock = labelStartingWith(detail->scrollView(), "当前剩余");
        ASSERT_TRUE(stock && stock->attributedText());
        EXPECT_EQ(stock->text(), c.stock);
        const auto& runs = *stock->attributedText();
        // For "当前剩余12个" (length 7), indexes 0 to 3 are grey, the digits at 4 and 5 are orange, and
        // the final 个 at 6 is grey.
        std::size_t last = runs.length() - 1;
        EXPECT_EQ(runs.colorAt(0), grey);
        EXPECT_EQ(runs.colorAt(3), grey);
        EXPECT_EQ(runs.colorAt(4), orange);
        EXPECT_EQ(runs.colorAt(last - 1), orange);
        EXPECT_EQ(runs.colorAt(last), grey);

        auto button = detail->withdrawButton();
        EXPECT_EQ(button->backgroundColor(), c.payable ? Color::rgb(250, 100, 40) : Color::rgb(150, 150, 150));
        fill(detail, "张三", "zhangsan@example.com");
        // Tapping the grey button sends nothing.
        EXPECT_EQ(server.requestsToAction("lijinDuiHuan").size(), c.payable ? 1u : 0u);
    }
}

TEST_F(CommodityDetail, TheFormOpensWithTheLastPayoutsAlipayData)
{
    static const struct {
        const char* name;
        OptionalValue storedName;
        OptionalValue storedAccount;
    } cases[] = {
        { "both stored", Value("张三"), Value("zhangsan@example.com") },
        { "neither stored", std::nullopt, std::nullopt },
        { "only the name", Value("张三"), std::nullopt },
        { "blank stored", Value("  "), Value("") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The defaults are set before the screen opens, so the form is built with them.
        app->setDefault("aliName", c.storedName);
        app->setDefault("aliAccount", c.storedAccount);
        server.replyToAction("getDuiHuanItemInfoDetail", json(itemReply(3)));
        auto detail = std::make_shared<DetailCommodityController>();
        detail->setModel(extractModel::modelWithDictionary(Value { { "id", 7 } }));
        app->open(detail);
        const struct {
            int tag;
            const OptionalValue& stored;
            const char* placeholder;
        } fields[] = {
            { DetailCommodityController::nameFieldTag, c.storedName, "请输入支付宝姓名" },
            { DetailCommodityController::accountFieldTag, c.storedAccount, "请输入支付宝账号" },
        };
        for (const auto& f : fields) {
            auto shown = field(detail, f.tag);
            ASSERT_TRUE(shown);
            // MyTool::isEmpty treats "  " and "" as empty, so in the blank case both fields show
            // no text and their placeholders. A stored value is shown with no placeholder.
            bool stored = !MyTool::isEmpty(f.stored);
            EXPECT_EQ(shown->text(), stored ? f.stored->get<std::string>() : "");
            EXPECT_EQ(shown->placeholder(), stored ? "" : f.placeholder);
        }
    }
}

TEST_F(CommodityDetail, EmptyNameOrAccountIsRefusedAndFilledOnesAreSentAsTyped)
{
    static const struct {
        const char* name;
        const char* account;
        // Names of spaces or the literal text "(null)" are refused like an empty one. With both
        // fields empty, only the name message appears. Accepted values are sent and stored with
        // their spaces kept.
        const char* refusal; // nullptr: sent
    } cases[] = {
        { "", "zhangsan@example.com", "请输入支付宝姓名" },
        { "   ", "zhangsan@example.com", "请输入支付宝姓名" },
        { "(null)", "zhangsan@example.com", "请输入支付宝姓名" },
        { "张三", "", "请输入支付宝账号" },
        { "张三", " \n", "请输入支付宝账号" },
        { "", "", "请输入支付宝姓名" },
        { " 张 三 ", " zhang san@example.com ", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.account);
        auto detail = openDetail();
        server.replyToAction("lijinDuiHuan", json({ { "result", 10000 } }));
        ASSERT_TRUE(fill(detail, c.name, c.account));
        auto sent = server.requestsToAction("lijinDuiHuan");
        if (c.refusal) {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(app->visibleAlerts().size(), 1u);
            EXPECT_EQ(app->visibleAlerts()[0]->title(), "温馨提示");
            EXPECT_EQ(app->visibleAlerts()[0]->message(), c.refusal);
            EXPECT_EQ(app->visibleAlerts()[0]->buttonTitles(), std::vector<std::string> { "确定" });
            // A refusal stores nothing.
            EXPECT_EQ(MyTool::getObjectForKey("aliName"), std::nullopt);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        auto form = sent[0].form();
        EXPECT_EQ(form["itemId"], "7");
        // The count sent is 1.
        EXPECT_EQ(form["count"], "1");
        EXPECT_EQ(form["aliName"], c.name);
        EXPECT_EQ(form["aliAccount"], c.account);
        EXPECT_EQ(MyTool::getObjectForKey("aliName"), Value(c.name));
        EXPECT_EQ(MyTool::getObjectForKey("aliAccount"), Value(c.account));
    }
}

TEST_F(CommodityDetail, EachPayoutAnswerHasItsOwnMessage)
{
    static const struct {
        const char* name;
        // 10000, as a number or as text, is the only success, and only a success stores the Alipay
        // data and shows an alert. Codes 18001 to 18003 have their own toasts, and any other code
        // or a non-numeric result gets the generic one. A reply with no result, or a failed
        // request, shows the network overlay instead of a toast.
        ScriptedReply reply;
        const char* toast;
        const char* overlay;
        bool stored;
    } cases[] = {
        { "success", json({ { "result", 10000 } }), nullptr, nullptr, true },
        { "success as text", json({ { "result", "10000" } }), nullptr, nullptr, true },
        { "invalid", json({ { "result", 18001 } }), "操作无效", nullptr, false },
        { "not enough points", json({ { "result", 18002 } }), "操作失败,礼金不够", nullptr, false },
        { "not enough stock", json({ { "result", 18003 } }), "操作失败,数量不足", nullptr, false },
        { "unlisted code", json({ { "result", 18999 } }), "操作失败,请稍后再试", nullptr, false },
        { "no result", json(Value::object()), nullptr, "当前网络不给力呦!", false },
        { "result no number", json({ { "result", "ok" } }), "操作失败,请稍后再试", nullptr, false },
        { "failed request", failure(), nullptr, "当前网络不给力呦!", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = openDetail();
        server.replyToAction("lijinDuiHuan", c.reply);
        auto name = field(detail, DetailCommodityController::nameFieldTag);
        ASSERT_TRUE(app->tap(name));
        // Typing through the focused field means the keyboard is open when withdraw is tapped.
        ASSERT_TRUE(app->type("张三"));
        field(detail, DetailCommodityController::accountFieldTag)->setText("zhangsan@example.com");
        ASSERT_TRUE(UIDriver::tap(detail->withdrawButton()));
        // Sent with the keyboard closed and the form on its way back to the top.
        EXPECT_EQ(app->overlayText(), "加载中");
        EXPECT_FALSE(name->isFirstResponder());
        app->runUntilIdle();
        // Within 300ms the scroll has gone back to offset 0.
        app->advance(300ms);
        EXPECT_EQ(detail->scrollView()->contentOffset().y, 0);
        EXPECT_EQ(app->toastText(), c.toast ? std::optional<std::string>(c.toast) : std::nullopt);
        EXPECT_EQ(app->overlayText(), c.overlay ? std::optional<std::string>(c.overlay) : std::nullopt);
        auto alerts = app->visibleAlerts();
        ASSERT_EQ(alerts.size(), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(alerts[0]->title(), "提示");
            EXPECT_EQ(alerts[0]->message(), "操作成功,可以到个人中心 -> 我的提现查看审核结果");
            EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string> { "取消", "确定" }));
        }
        EXPECT_EQ(MyTool::getObjectForKey("aliName"), c.stored ? OptionalValue(Value("张三")) : std::nullopt);
        EXPECT_EQ(MyTool::getObjectForKey("aliAccount"), c.stored ? OptionalValue(Value("zhangsan@example.com")) : std::nullopt);
        // The form stays filled whatever the answer.
        EXPECT_EQ(name->text(), "张三");
    }
}

TEST_F(CommodityDetail, AfterASuccessCancelStaysAndConfirmReturnsToTheFirstScreen)
{
    for (const char* button : { "取消", "确定" }) {
        SCOPED_TRACE(button);
        auto detail = openDetail();
        server.replyToAction("lijinDuiHuan", json({ { "result", 10000 } }));
        ASSERT_TRUE(fill(detail, "张三", "zhangsan@example.com"));
        ASSERT_TRUE(app->tapAlertButton(button));
        app->advance(1s);
        bool confirmed = std::string(button) == "确定";
        // Confirm pops back to the root (depth 1); cancel leaves the detail on top (depth 2). The
        // extra second lets the pop finish.
        EXPECT_EQ(stackDepth(), confirmed ? 1u : 2u);
        EXPECT_EQ(app->topScreen(), confirmed ? std::shared_ptr<ViewController>(root) : std::shared_ptr<ViewController>(detail));
    }
}

TEST_F(CommodityDetail, ASecondTapWhileAPayoutIsUnderWaySendsNothing)
{
    auto detail = openDetail();
    server.replyToAction("lijinDuiHuan", json({ { "result", 18003 } }));
    ASSERT_TRUE(fillAndTap(detail, "张三", "zhangsan@example.com"));
    // This second tap comes while the first request is still waiting, before the loop runs.
    ASSERT_TRUE(UIDriver::tap(detail->withdrawButton()));
    app->runUntilIdle();
    EXPECT_EQ(server.requestsToAction("lijinDuiHuan").size(), 1u);
    EXPECT_EQ(app->toastText(), "操作失败,数量不足");

    // Once answered, the button sends again.
    app->advance(2s);
    ASSERT_TRUE(fill(detail, "张三", "zhangsan@example.com"));
    EXPECT_EQ(server.requestsToAction("lijinDuiHuan").size(), 2u);
}

TEST_F(CommodityDetail, APayoutAnsweredAfterTheDetailWasLeftIsStillRemembered)
{
    // A weak pointer lets the test see the controller go away while its request is still pending.
    std::weak_ptr<DetailCommodityController> weak;
    {
        auto detail = openDetail();
        weak = detail;
        server.replyToAction("lijinDuiHuan", json({ { "result", 10000 } }));
        ASSERT_TRUE(fillAndTap(detail, "张三", "zhangsan@example.com"));
        app->navigationController()->popViewControllerAnimated(false);
    }
    app->runUntilIdle();
    // The pending payout does not keep the popped controller alive.
    EXPECT_TRUE(weak.expired());
    app->advance(500ms);
    EXPECT_FALSE(app->overlayShown());
    // The success is still stored, although the screen that sent it is gone.
    EXPECT_EQ(MyTool::getObjectForKey("aliName"), Value("张三"));
    EXPECT_EQ(MyTool::getObjectForKey("aliAccount"), Value("zhangsan@example.com"));
    // Confirming the notice with no detail left changes nothing.
    ASSERT_TRUE(app->tapAlertButton("确定"));
    // The notice still appears, and confirming it leaves only the root.
    EXPECT_EQ(stackDepth(), 1u);
}

TEST_F(CommodityDetail, TheKeyboardLiftsTheFormAndReturnWalksThroughIt)
{
    static const struct {
        Size screen;
        double nameOffset;
        double accountOffset;
    } cases[] = {
        { TestApp::screen568, 180, 210 },
        { TestApp::screen480, 190, 220 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.height);
        auto detail = openDetail(itemReply(3), c.screen);
        auto scroll = detail->scrollView();
        EXPECT_EQ(scroll->frame(), Rect(0, 64, 320, c.screen.height - 64));
        // The content is as tall as the screen on screens under 500 high, otherwise the screen
        // height minus 63: 568 gives 505.
        EXPECT_EQ(scroll->contentSize().height, c.screen.height < 500 ? c.screen.height : c.screen.height - 63);
        auto name = field(detail, DetailCommodityController::nameFieldTag);
        auto account = field(detail, DetailCommodityController::accountFieldTag);

        ASSERT_TRUE(app->tap(name));
        app->advance(100ms);
        // At 100 of the 200ms the bounds are within 1 of half the offset, for example 90 of 180.
        EXPECT_NEAR(scroll->presentationBounds().y(), c.nameOffset / 2, 1); // linear
        app->advance(100ms);
        EXPECT_EQ(scroll->contentOffset().y, c.nameOffset);

        // Return on the name field moves the focus to account, and the form scrolls to that
        // field's offset.
        ASSERT_TRUE(app->pressReturn());
        EXPECT_TRUE(account->isFirstResponder());
        app->advance(200ms);
        EXPECT_EQ(scroll->contentOffset().y, c.accountOffset);

        // Return on the account field closes the keyboard, and the form scrolls back to 0.
        ASSERT_TRUE(app->pressReturn());
        EXPECT_FALSE(account->isFirstResponder());
        app->advance(500ms);
        EXPECT_EQ(scroll->contentOffset().y, 0);

        // A tap beside the fields closes the keyboard too.
        ASSERT_TRUE(app->tap(name));
        app->advance(200ms);
        // y 69 is 5 below the top of the scroll view, inside it but away from the fields.
        ASSERT_TRUE(app->tapPoint({ 160, 64 + 5 }));
        EXPECT_FALSE(name->isFirstResponder());
        app->advance(200ms);
        EXPECT_EQ(scroll->contentOffset().y, 0);
    }
}

// The refusal's alert takes the keyboard: Return under it neither moves the focus nor
// scrolls the form, typing fills nothing, and once the alert is gone the name field has
// the keys again.
TEST_F(CommodityDetail, KeysUnderTheRefusalAlertGoNowhere)
{
    auto detail = openDetail(itemReply(3));
    auto scroll = detail->scrollView();
    auto name = field(detail, DetailCommodityController::nameFieldTag);
    auto account = field(detail, DetailCommodityController::accountFieldTag);
    ASSERT_TRUE(app->tap(name));
    app->advance(200ms);
    ASSERT_EQ(scroll->contentOffset().y, 180);
    // The name is empty, so this tap shows the refusal instead of sending.
    ASSERT_TRUE(app->tap(detail->withdrawButton()));
    ASSERT_EQ(app->visibleAlerts().size(), 1u);
    ASSERT_EQ(app->visibleAlerts()[0]->message(), "请输入支付宝姓名");

    EXPECT_FALSE(app->pressReturn());
    EXPECT_FALSE(app->type("张三"));
    app->advance(500ms);
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_FALSE(account->isFirstResponder());
    // Nothing was typed and nothing moved: the offset is still the name field's 180.
    EXPECT_EQ(scroll->contentOffset().y, 180);
    EXPECT_EQ(name->text(), "");

    ASSERT_TRUE(app->tapText("确定"));
    EXPECT_TRUE(app->visibleAlerts().empty());
    // After the alert is dismissed, the name field is focused again and typing and Return work as
    // before.
    EXPECT_TRUE(name->isFirstResponder());
    ASSERT_TRUE(app->type("张三"));
    ASSERT_TRUE(app->pressReturn());
    EXPECT_TRUE(account->isFirstResponder());
    app->advance(200ms);
    // 210 is the account field's offset on the 568 screen.
    EXPECT_EQ(scroll->contentOffset().y, 210);
    EXPECT_EQ(name->text(), "张三");
}

TEST_F(CommodityDetail, ADetailThatDoesNotComeLeavesAnEmptyPageAndSaysWhy)
{
    start();
    server.replyToAction("getDuiHuanItemInfoDetail", failure());
    auto detail = std::make_shared<DetailCommodityController>();
    detail->setModel(extractModel::modelWithDictionary(Value { { "id", 7 } }));
    app->open(detail);
    // The failed detail request shows the network overlay, and no form or withdraw button is
    // built.
    EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
    EXPECT_FALSE(findView<TextField>(detail->scrollView()));
    EXPECT_FALSE(detail->withdrawButton());
    app->advance(3s);
    // The overlay is gone within 3s.
    EXPECT_FALSE(app->overlayShown());
}
