/*
 * Tests for the payout records list and a record's detail screen. The list controller fetches the
 * records action once when opened and shows one 65-point row per record; tapping a row pushes a
 * detail that is handed that row's model, with no new request. The RecordDetail fixture builds a
 * detail straight from a record dictionary. About 600 ms after opening, the detail puts up a share
 * card over a dimmed view for states 3 and 5 only. The later tests follow that card's pop-in, its
 * close and share buttons, the share content built from the price and a saved invitation code, and
 * the toast for each share outcome, all read back from the ShareService singleton.
 */
#include "tests/payout/PayoutFixture.h"

#include "platform/services/ShareService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "rewards/ExchangeCell.h"
#include "rewards/ExchangeResultController.h"
#include "rewards/ResultDetailController.h"
#include "rewards/ShareView.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"

using namespace platform;
using namespace payout_test;

namespace {

// Ids, time and account fields are fixed; only state, title and price vary. Price is a float, so
// 0.4f can test how the share link cuts the amount.
Value record(int state, const std::string& title = "支付宝10元", float price = 10)
{
    return { { "duihuanId", 1 }, { "itemId", 7 }, { "itemTitle", title }, { "itemPrice", price }, { "state", state }, { "time", "2015-11-23" }, { "aliName", "张三" }, { "aliAccount", "zhangsan@example.com" } };
}

// Records go under "jiluForE"; an empty vector gives an empty array there, not a missing key.
Value recordsReply(const std::vector<Value>& records) { return { { "jiluForE", records } }; }

// A missing image reads as "", so "no picture" can be compared like any image name.
std::string pictureOf(const ImagePtr& image) { return image ? image->name() : ""; }

}

TEST_F(PayoutScreens, RecordsShowTheirStateInTheServersOrder)
{
    start();
    // More rows than fit, the last of a state that shows no text.
    std::vector<Value> records;
    // States 2 to 6 twice plus one state 7 give eleven rows, more than the screen holds.
    for (int state : { 2, 3, 4, 5, 6, 2, 3, 4, 5, 6 })
        records.push_back(record(state, "商品" + std::to_string(state)));
    records.push_back(record(7, "商品7"));
    server.replyToAction("myDuiHuanJiLu", json(recordsReply(records)));
    auto list = app->open(std::make_shared<ExchangeResultController>());
    EXPECT_EQ(list->title(), "提现结果");
    EXPECT_EQ(server.requestsToAction("myDuiHuanJiLu").size(), 1u);
    EXPECT_EQ(app->toastText(), std::nullopt);
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 11);
    // Every row is expected at 65 points; row 0 is used as the sample.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 65);

    // stateTexts[i] is the text for state i + 2, matching the first five records.
    static const char* const stateTexts[] = { "打款失败", "打款成功", "审核失败", "审核通过,待打款", "审核中" };
    std::vector<std::shared_ptr<TableViewCell>> firstCells;
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<ExchangeCell>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        firstCells.push_back(cell);
        // A row's labels read title, state text, then time.
        EXPECT_EQ(labelTexts(cell), (std::vector<std::string> { "商品" + std::to_string(row + 2), stateTexts[row], "2015-11-23" }));
        EXPECT_EQ(pictureOf(cell->headImgView()->image()), "exhangeResult");
        EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell->separatorInset(), (EdgeInsets { 0, 0, 0, 0 }));
    }

    // At the end of the list the state-7 row has a cell that showed another record.
    app->swipe({ 160, 520 }, { 160, 80 }, 10);
    app->advance(1s);
    auto last = std::dynamic_pointer_cast<ExchangeCell>(table->cellForRowAtIndexPath(IndexPath::forRow(10, 0)));
    ASSERT_TRUE(last);
    // The cell for the last row is one of the five first created, so a reused cell must not keep
    // the state text of its previous record.
    EXPECT_NE(std::find(firstCells.begin(), firstCells.end(), last), firstCells.end());
    // State 7 has no state text, so the middle label must be empty rather than left over.
    EXPECT_EQ(labelTexts(last), (std::vector<std::string> { "商品7", "", "2015-11-23" }));
}

TEST_F(PayoutScreens, RecordsThatAreNoneOrDoNotComeSaySo)
{
    // A reply with no list counts as having no records; only a failed request shows the overlay.
    static const struct {
        const char* name;
        ScriptedReply reply;
        std::optional<std::string> toast;
        std::optional<std::string> overlay;
    } cases[] = {
        { "no records", json(recordsReply({})), "您暂无提现哦", std::nullopt },
        { "no list in the reply", json(Value::object()), "您暂无提现哦", std::nullopt },
        { "failed request", failure(), std::nullopt, "当前网络不给力呦!" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server.replyToAction("myDuiHuanJiLu", c.reply);
        auto list = app->open(std::make_shared<ExchangeResultController>());
        // In every case the table stays empty, including after a failure.
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(app->toastText(), c.toast);
        EXPECT_EQ(app->overlayText(), c.overlay);
    }
}

TEST_F(PayoutScreens, ARecordOfAnyStateOpensItsDetail)
{
    start();
    // State 9 has no known meaning; row 1 is tapped first to show that an unknown state still
    // opens a detail.
    server.replyToAction("myDuiHuanJiLu", json(recordsReply({ record(6), record(9, "未知") })));
    auto list = app->open(std::make_shared<ExchangeResultController>());
    for (int row : { 1, 0 }) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(app->tap(list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0))));
        app->advance(1s);
        auto detail = app->topScreenAs<ResultDetailController>();
        ASSERT_TRUE(detail);
        // The detail gets the very model the list holds at the tapped row.
        EXPECT_EQ(detail->model(), list->dataArray()[static_cast<std::size_t>(row)]);
        app->navigationController()->popViewControllerAnimated(false);
        app->runUntilIdle();
    }
    // Going back and forth never fetches the records again.
    EXPECT_EQ(server.requestsToAction("myDuiHuanJiLu").size(), 1u);
}

// The detail of one record of each state, on a tall or a short screen.
class RecordDetail : public PayoutScreens {
protected:
    // The model is set before the detail is opened, so its first layout and the card timer already
    // see the record's state and price.
    std::shared_ptr<ResultDetailController> openDetail(int state, Size screen = TestApp::screen568, float price = 10)
    {
        start(screen);
        auto detail = std::make_shared<ResultDetailController>();
        detail->setModel(ExchangeResultModel::modelWithDictionary(record(state, "支付宝10元", price)));
        return app->open(detail);
    }
    // The card counts as up only if both the card and the dim view exist and are still in a
    // window. Each null check comes before the window call.
    bool cardUp(const std::shared_ptr<ResultDetailController>& detail) const
    {
        return detail->sView() && detail->sView()->window() && detail->blackView() && detail->blackView()->window();
    }
};

TEST_F(RecordDetail, ShowsTheStatesPictureAndOffersTheShareCardForPaidAndApprovedPayouts)
{
    // On the 480 screen the state 3 card shrinks to 260 by 350 at x 30, while the state 5 card
    // keeps 280 by 350 on both screens. States with no card list no card pictures.
    static const struct {
        int state;
        Size screen;
        const char* picture;
        std::optional<Rect> card;
        const char* cardPicture;
        const char* shareButton;
        const char* closeButton;
    } cases[] = {
        { 2, TestApp::screen568, "dakuanshibai.jpg", std::nullopt, nullptr, nullptr, nullptr },
        { 3, TestApp::screen568, "yidakuan.jpg", Rect { 20, 90, 280, 390 }, "qiandaozhang", "sharePriseBtn1", "whiteCancelBtn" },
        { 3, TestApp::screen480, "yidakuan.jpg", Rect { 30, 90, 260, 350 }, "qiandaozhang", "sharePriseBtn1", "whiteCancelBtn" },
        { 4, TestApp::screen568, "shenheshibai.jpg", std::nullopt, nullptr, nullptr, nullptr },
        { 5, TestApp::screen568, "shenhechengong.jpg", Rect { 20, 90, 280, 350 }, "shenqingchenggong", "sharePriseBtn2", "blackCancel" },
        { 5, TestApp::screen480, "shenhechengong.jpg", Rect { 20, 90, 280, 350 }, "shenqingchenggong", "sharePriseBtn2", "blackCancel" },
        { 6, TestApp::screen568, "shenghezhong.jpg", std::nullopt, nullptr, nullptr, nullptr },
        { 7, TestApp::screen568, "", std::nullopt, nullptr, nullptr, nullptr },
        { 0, TestApp::screen568, "", std::nullopt, nullptr, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " on " + std::to_string(static_cast<int>(c.screen.height)));
        auto detail = openDetail(c.state, c.screen);
        EXPECT_EQ(detail->title(), "");
        auto picture = findView<ImageView>(detail->view());
        ASSERT_TRUE(picture);
        // The picture ends at y 314 (64 + 250), which is the base for the two account lines below.
        EXPECT_EQ(picture->frame(), Rect(0, 64, 320, 250));
        EXPECT_EQ(pictureOf(picture->image()), c.picture);
        // Each Alipay line sits between two of the rules.
        auto name = std::dynamic_pointer_cast<Label>(app->viewWithText("支付宝名称:张三"));
        auto account = std::dynamic_pointer_cast<Label>(app->viewWithText("支付宝账号:zhangsan@example.com"));
        ASSERT_TRUE(name && account);
        EXPECT_EQ(name->center().y, 314 + 50);
        EXPECT_EQ(account->center().y, 314 + 85);

        // At 599 ms there is no card; one more millisecond brings it, so the card is due exactly
        // 600 ms after opening.
        app->advance(599ms);
        EXPECT_FALSE(detail->sView());
        app->advance(1ms);
        ASSERT_EQ(cardUp(detail), c.card.has_value());
        if (!c.card)
            continue;
        auto card = detail->sView();
        EXPECT_EQ(card->frame(), *c.card);
        // The dim view covers everything below y 64; on the 568 screen it is 504 points tall.
        EXPECT_EQ(detail->blackView()->frame(), Rect(0, 64, 320, c.screen.height - 64));
        EXPECT_EQ(detail->blackView()->backgroundColor(), Color::rgb(90, 90, 90, 0.5));
        EXPECT_EQ(pictureOf(card->pictureView()->image()), c.cardPicture);
        EXPECT_EQ(pictureOf(card->shareButton()->currentBackgroundImage()), c.shareButton);
        EXPECT_EQ(pictureOf(card->closeButton()->currentBackgroundImage()), c.closeButton);
        // The card pops in from half its size, overshoots and settles.
        EXPECT_NEAR(card->presentationTransform().scaleX(), 0.5, 1e-6);
        app->advance(150ms);
        // Above 1.0 halfway through is the overshoot; 300 ms in, the scale has settled at 1.
        EXPECT_GT(card->presentationTransform().scaleX(), 1.0);
        app->advance(150ms);
        EXPECT_NEAR(card->presentationTransform().scaleX(), 1.0, 1e-6);
        // Only once per detail.
        app->advance(2s);
        EXPECT_EQ(findViews<ShareView>(detail->view()).size(), 1u);
    }
}

TEST_F(RecordDetail, CloseTakesTheCardDownAndShareKeepsIt)
{
    auto detail = openDetail(5);
    app->advance(1s);
    ASSERT_TRUE(cardUp(detail));
    // Held weakly so the test can see the card freed after Close.
    std::weak_ptr<ShareView> card = detail->sView();

    // Sharing opens an editor presentation on the ShareService but leaves the card and the dim
    // view up.
    ASSERT_TRUE(app->tap(detail->sView()->shareButton()));
    EXPECT_TRUE(cardUp(detail));
    const auto& shown = ShareService::shared().presentation();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, SharePresentation::Kind::Editor);
    EXPECT_EQ(shown->platform, SharePlatform::WeChatTimeline);
    // Cancelling the editor returns to the card; the following second lets it go.
    ASSERT_TRUE(app->tapText("取消"));
    app->advance(1s);

    // Taps on the card beside its buttons stay on the card.
    ASSERT_TRUE(app->tap(detail->sView()->pictureView()));
    EXPECT_TRUE(cardUp(detail));

    ASSERT_TRUE(app->tap(detail->sView()->closeButton()));
    // Close removes the card and the dim view and frees the card, while the detail stays on the
    // stack above the root, so the depth is 2.
    EXPECT_FALSE(detail->sView());
    EXPECT_FALSE(detail->blackView());
    EXPECT_TRUE(card.expired());
    EXPECT_FALSE(findView<ShareView>(detail->view()));
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(RecordDetail, LeavingTakesTheCardAlong)
{
    // Left while the card is up.
    {
        auto detail = openDetail(3);
        app->advance(1s);
        ASSERT_TRUE(cardUp(detail));
        std::weak_ptr<ShareView> card = detail->sView();
        // Popping with animation; the second after it lets the transition end before the card is
        // checked.
        app->navigationController()->popViewControllerAnimated(true);
        app->advance(1s);
        EXPECT_FALSE(detail->sView());
        EXPECT_FALSE(detail->blackView());
        EXPECT_TRUE(card.expired());
    }
    // Left before the card's time: it never comes.
    {
        auto detail = openDetail(3);
        std::weak_ptr<ResultDetailController> weak = detail;
        // 300 ms is before the 600 ms at which the card is due.
        app->advance(300ms);
        app->navigationController()->popViewControllerAnimated(true);
        app->advance(1s);
        EXPECT_FALSE(detail->sView());
        // Once the test's reference goes, nothing else keeps the popped controller alive, not even
        // the pending card timer.
        detail.reset();
        EXPECT_TRUE(weak.expired());
        // The card's due time passes with the controller gone.
        app->advance(1s);
    }
}

TEST_F(RecordDetail, TheShareCardLinksToThePayoutWithTheUsersInvitationCode)
{
    // The lijin value is the price cut to a whole number, so 0.4 gives 0. The code is
    // percent-escaped, so "&" becomes %26 and a space %20. Without a saved summary the code is
    // empty.
    static const struct {
        const char* name;
        float price;
        OptionalValue inviteKey; // nothing: no archived summary
        const char* query;
    } cases[] = {
        { "whole amount", 10.0f, Value("K7Q2"), "lijin=10&inviteCode=K7Q2" },
        { "amount without decimals", 0.4f, Value("K7Q2"), "lijin=0&inviteCode=K7Q2" },
        { "code that needs escaping", 5.0f, Value("a&b c"), "lijin=5&inviteCode=a%26b%20c" },
        { "no archived summary", 5.0f, std::nullopt, "lijin=5&inviteCode=" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = openDetail(3, TestApp::screen568, c.price);
        // The summary is saved after the detail opens but before Share is tapped. In the case with
        // no key nothing is saved here, and the query ends with an empty code.
        if (c.inviteKey)
            FileManager::saveObjectWith(*LoginInfo::modelObjectWithDictionary(Value { { "inviteKey", *c.inviteKey } }));
        app->advance(1s);
        ASSERT_TRUE(app->tap(detail->sView()->shareButton()));
        const auto& shown = ShareService::shared().presentation();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->statusBarTips);
        const ShareContent& content = shown->content;
        EXPECT_EQ(content.url, std::string("http://www.pelmora.example/tixian_share_stat.html?") + c.query);
        EXPECT_EQ(content.text, "");
        EXPECT_EQ(content.defaultContent, "");
        EXPECT_EQ(content.title, "【现金红包】一大波现金红包来袭");
        EXPECT_EQ(content.description, "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。");
        ASSERT_TRUE(content.image);
        EXPECT_EQ(content.image->url, "http://www.pelmora.example/img/shareicon.png");
        EXPECT_EQ(content.mediaType, ShareMediaType::WebPage);
        // Cancelling and settling leaves no presentation for the next case.
        ShareService::shared().cancel();
        app->runUntilIdle();
    }
}

TEST_F(RecordDetail, EachShareOutcomeHasItsOwnToastAndAFailureCanBeTriedAgain)
{
    auto detail = openDetail(5);
    app->advance(1s);
    // A scripted failure gives the failure toast, an unscripted publish gives the success toast,
    // and a cancel gives no toast. The card stays up in all three.
    static const struct {
        const char* name;
        std::optional<ShareState> scripted;
        bool cancel;
        std::optional<std::string> toast;
    } cases[] = {
        { "failure", ShareState::Fail, false, "分享失败,请稍后再试" },
        { "success", std::nullopt, false, "分享成功" },
        { "cancel", std::nullopt, true, std::nullopt },
    };
    // Clearing first means the final count covers only what the shares did.
    server.clearRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app->tap(detail->sView()->shareButton()));
        // The result has to be scripted before "发布" is tapped, because the publish reads it.
        if (c.scripted)
            ShareService::shared().setNextShareResult(*c.scripted, ServiceError { -22001, "send failed" });
        ASSERT_TRUE(app->tapText(c.cancel ? "取消" : "发布"));
        EXPECT_EQ(app->toastText(), c.toast);
        EXPECT_TRUE(cardUp(detail));
        // Two seconds let the toast go before the next case.
        app->advance(2s);
    }
    // No share is reported to the server.
    EXPECT_EQ(server.requestCount(), 0u);
}
