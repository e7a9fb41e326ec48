#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// "完善个人资料": name, sex and address of the account. The form is built when the
// server's copy of the profile arrives, so it opens with what the server knows.
class MyInfoDetailController : public BaseReturnViewController, public platform::TextFieldDelegate {
public:
    enum Tag {
        maleTag = 1,
        femaleTag = 2,
        doneTag = 3,
        nameFieldTag = 11,
        addressFieldTag = 12,
    };

    void viewDidLoad() override;

    // The sex buttons choose; any other button submits.
    void btnClick(platform::Button& sender);
    bool textFieldShouldBeginEditing(platform::TextField&) override;
    bool textFieldShouldReturn(platform::TextField&) override;
    // A tap beside the fields puts the keyboard away.
    void tap();

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<platform::TextField>& nameField() const { return m_nameField; }
    void setNameField(std::shared_ptr<platform::TextField> field) { m_nameField = std::move(field); }
    const std::shared_ptr<platform::TextField>& addressField() const { return m_addressField; }
    void setAddressField(std::shared_ptr<platform::TextField> field) { m_addressField = std::move(field); }
    // What the server sent until a sex button is tapped; none when it sent nothing.
    const std::optional<std::string>& selectSex() const { return m_selectSex; }
    void setSelectSex(std::optional<std::string> sex) { m_selectSex = std::move(sex); }
    const std::vector<std::shared_ptr<platform::Button>>& btnArray() const { return m_btnArray; }

private:
    void buildForm(const platform::OptionalValue& name, const platform::OptionalValue& sex, const platform::OptionalValue& address);
    std::shared_ptr<platform::TextField> makeField(platform::Rect frame, const std::string& placeholder, const platform::OptionalValue& text, int tag);
    void showSex(bool male);
    void submit();
    void moveForm(double offsetY);

    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::TextField> m_nameField;
    std::shared_ptr<platform::TextField> m_addressField;
    std::optional<std::string> m_selectSex;
    std::vector<std::shared_ptr<platform::Button>> m_btnArray;
};
