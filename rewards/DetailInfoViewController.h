#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "server/AppDetailAppad.h"
#include "support/BaseReturnViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// "应用详情": one promoted app, asked for by its id when the screen loads: its picture,
// name and category, the total reward, a row per task step and the description. The
// "下载" button at the bottom carries no action. A failed request leaves the page empty
// under the network error text rather than showing an app worth nothing.
class DetailInfoViewController : public BaseReturnViewController {
public:
    void viewDidLoad() override;

    // The label of an app or game category code; none for an unknown code.
    static std::optional<std::string> stringWithType(std::int64_t type);
    // The total of the steps' rewards, summed the way the page shows it: each step is
    // added in double precision and the running total kept in single precision.
    static float totalReward(const AppDetailAppad& appad);

    // The app's id as text, sent as the request's app id.
    const std::string& Id() const { return m_id; }
    void setId(std::string id) { m_id = std::move(id); }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }

    // The page's parts once the app has arrived; none before.
    const std::shared_ptr<platform::ImageView>& pictureView() const { return m_pictureView; }
    const std::shared_ptr<platform::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<platform::Label>& categoryLabel() const { return m_categoryLabel; }
    const std::shared_ptr<platform::Label>& totalLabel() const { return m_totalLabel; }
    const std::shared_ptr<platform::View>& firstRule() const { return m_firstRule; }
    const std::shared_ptr<platform::View>& secondRule() const { return m_secondRule; }
    const std::shared_ptr<platform::Label>& descriptionLabel() const { return m_descriptionLabel; }
    const std::shared_ptr<platform::Button>& downloadButton() const { return m_downloadButton; }

private:
    void showApp(const AppDetailAppad& appad);
    std::shared_ptr<platform::Label> addLabel(const platform::Rect& frame, double fontSize, const std::string& text);
    std::shared_ptr<platform::View> addRule(double y);

    std::string m_id;
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::ImageView> m_pictureView;
    std::shared_ptr<platform::Label> m_nameLabel;
    std::shared_ptr<platform::Label> m_categoryLabel;
    std::shared_ptr<platform::Label> m_totalLabel;
    std::shared_ptr<platform::View> m_firstRule;
    std::shared_ptr<platform::View> m_secondRule;
    std::shared_ptr<platform::Label> m_descriptionLabel;
    std::shared_ptr<platform::Button> m_downloadButton;
};
