/*
 * Loads the account's profile from the server and then builds an edit form from it. The form has
 * name and address fields and two sex buttons on an image card, with a submit button below. The
 * chosen sex is kept in m_selectSex and drawn by swapping the two buttons' images. On a short
 * screen the scroll view is animated up while the address is edited, and back down on return or a
 * tap. Submitting checks both fields, sends them, and on success marks the stored login summary's
 * profile as complete.
 */
#include "account/MyInfoDetailController.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "server/FirstHttpRequest.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

namespace {

// Makes a grey, 15-point label of the given size, placed by its centre.
std::shared_ptr<Label> greyLabel(Rect bounds, Point centre, const std::string& text)
{
    auto label = std::make_shared<Label>(bounds);
    label->setCenter(centre);
    label->setText(text);
    label->setTextColor(Color::rgb(120, 120, 120));
    label->setFont(Font::systemFont(15));
    return label;
}

}

void MyInfoDetailController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("完善个人资料");
    // Buttons are appended in buildForm; emptying first keeps showSex's index 0 as the male button
    // and index 1 as the female one.
    m_btnArray.clear();
    Flashpane::show("加载中");
    auto weak = weakThis<MyInfoDetailController>();
    // If the controller is gone when the profile arrives, the weak pointer fails and no form is
    // built.
    FirstHttpRequest::getPersonDetailInfoWithCompleteBlock([weak](OptionalValue name, OptionalValue sex, OptionalValue address) {
        if (auto self = weak.lock())
            self->buildForm(name, sex, address);
    });
}

// A missing or empty server value leaves the field blank, so the placeholder shows. Each field is
// tagged so the delegate methods can tell name from address.
std::shared_ptr<TextField> MyInfoDetailController::makeField(Rect frame, const std::string& placeholder, const OptionalValue& text, int tag)
{
    auto field = std::make_shared<TextField>(frame);
    field->setPlaceholder(placeholder);
    if (!MyTool::isEmpty(text))
        field->setText(Values::description(text));
    field->setFont(Font::systemFont(15));
    field->setTextColor(Color::rgb(54, 54, 54));
    field->setTag(tag);
    field->setDelegate(sharedThis<MyInfoDetailController>());
    return field;
}

void MyInfoDetailController::buildForm(const OptionalValue& name, const OptionalValue& sex, const OptionalValue& address)
{
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    double height = screen.height();

    // Nothing from the server leaves the sex unset; submit then falls back to "2".
    m_selectSex = MyTool::isEmpty(sex) ? std::nullopt : std::optional<std::string>(Values::description(sex));

    m_scrollView = std::make_shared<ScrollView>(view()->bounds());
    // The content is one point taller than the screen.
    m_scrollView->setContentSize({ width, height + 1 });
    auto weak = weakThis<MyInfoDetailController>();
    m_scrollView->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->tap();
    }));
    view()->addSubview(m_scrollView);

    Rect cardFrame { 15, 74, width - 30, 180 };
    double cardWidth = cardFrame.width();
    double cardHeight = cardFrame.height();
    auto card = std::make_shared<ImageView>(cardFrame);
    card->setImage(Image::named("completeInfo_03(1)"));
    // The fields and buttons are the card's subviews, so the card is made to take touches.
    card->setUserInteractionEnabled(true);
    m_scrollView->addSubview(card);

    m_nameField = makeField({ 10, 20, cardWidth - 20, 30 }, "请输入姓名", name, nameFieldTag);
    card->addSubview(m_nameField);

    auto sexCaption = greyLabel({ 0, 0, 60, 30 }, { 40, cardHeight / 2 }, "选择性别");
    card->addSubview(sexCaption);

    // Example: a card 330 wide puts the male caption at x 195 and the female at 255. Each button
    // sits 23 points left of its caption, at 172 and 232.
    const struct {
        const char* text;
        double shift;
        int tag;
    } choices[] = { { "男", 0, maleTag }, { "女", 60, femaleTag } };
    for (const auto& choice : choices) {
        auto label = greyLabel({ 0, 0, 20, 20 }, { cardWidth / 2 + 30 + choice.shift, sexCaption->center().y }, choice.text);
        card->addSubview(label);
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 0, 15, 15 });
        button->setCenter({ label->center().x - 23, label->center().y });
        button->setTag(choice.tag);
        button->addTarget([weak](Control& sender) {
            if (auto self = weak.lock())
                self->btnClick(static_cast<Button&>(sender));
        },
            ControlEvent::TouchUpInside);
        card->addSubview(button);
        // The male button is pushed first, which is the order showSex expects.
        m_btnArray.push_back(button);
    }
    // The male button shows chosen only when the server sent 1. Any other value, or none, shows
    // female, which matches submit's fallback of "2".
    showSex(sex && Values::integerValue(sex) == 1);

    m_addressField = makeField({ 10, cardHeight - 48, cardWidth - 20, 30 }, "请输入地址", address, addressFieldTag);
    card->addSubview(m_addressField);

    auto done = std::make_shared<Button>(ButtonType::Custom, Rect { 15, cardFrame.maxY() + 20, width - 30, 40 });
    done->setTitle("完成");
    done->setTag(doneTag);
    done->setBackgroundColor(Color::rgb(248, 118, 0));
    done->setCornerRadius(5);
    done->setClipsToBounds(true);
    done->addTarget([weak](Control& sender) {
        if (auto self = weak.lock())
            self->btnClick(static_cast<Button&>(sender));
    },
        ControlEvent::TouchUpInside);
    m_scrollView->addSubview(done);
}

void MyInfoDetailController::showSex(bool male)
{
    // Before the form is built there are no buttons to redraw.
    if (m_btnArray.size() < 2)
        return;
    // The chosen button gets the "completeInfo_03" image and the other gets "completeInfo_05".
    m_btnArray[0]->setBackgroundImage(Image::named(male ? "completeInfo_03" : "completeInfo_05"));
    m_btnArray[1]->setBackgroundImage(Image::named(male ? "completeInfo_05" : "completeInfo_03"));
}

void MyInfoDetailController::btnClick(Button& sender)
{
    switch (sender.tag()) {
    case maleTag:
        m_selectSex = "1";
        showSex(true);
        break;
    case femaleTag:
        m_selectSex = "2";
        showSex(false);
        break;
    // doneTag, and any tag not listed above, submits.
    default:
        submit();
        break;
    }
}

void MyInfoDetailController::submit()
{
    // Before the profile reply has built the form, a submit does nothing.
    if (!m_nameField || !m_addressField)
        return;
    // Both fields must be non-empty; the sex always has a value through the fallback.
    if (MyTool::isEmpty(Value(m_nameField->text())) || MyTool::isEmpty(Value(m_addressField->text()))) {
        showAlert("请将信息填写完整");
        return;
    }
    Flashpane::show("加载中");
    // With no sex from the server and no tap, the form sends the sex it shows chosen.
    FirstHttpRequest::submitDetailInfoWithNickName(m_nameField->text(), m_selectSex.value_or("2"), m_addressField->text(), [](OptionalValue result) {
        Flashpane::dismiss();
        // Any result but 10000 ends here with no message, the spinner already gone.
        if (Values::integerValue(result) != 10000)
            return;
        // The server has the profile now; the summary follows even if the form has
        // been closed. Without a summary there is nothing to mark: a summary made here
        // would hold nothing but the flag.
        if (auto info = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject())) {
            info->setDetailInfo(1);
            FileManager::saveObjectWith(*info);
        }
        Toast::shareInstance()->showToast("提交成功");
    });
}

void MyInfoDetailController::moveForm(double offsetY)
{
    auto scrollView = m_scrollView;
    if (!scrollView)
        return;
    // The scroll view is captured by its shared pointer, so the 0.2-second linear animation still
    // has it even if the controller is released.
    View::animateWithDuration(0.2, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [scrollView, offsetY] {
        scrollView->setContentOffset({ 0, offsetY });
    });
}

// Example: on a screen 480 high, the name field scrolls to 0 and the address field to 50. On 500
// or more nothing moves.
bool MyInfoDetailController::textFieldShouldBeginEditing(TextField& field)
{
    // Only a short screen lets the keyboard cover the address.
    if (Screen::mainBounds().height() < 500)
        moveForm(field.tag() == nameFieldTag ? 0 : 50);
    return true;
}

bool MyInfoDetailController::textFieldShouldReturn(TextField& field)
{
    // Return puts the keyboard away and brings the form back to the top.
    field.resignFirstResponder();
    moveForm(0);
    return true;
}

void MyInfoDetailController::tap()
{
    // Ends editing in any field under the view, then resets the scroll.
    view()->endEditing(true);
    moveForm(0);
}
