#pragma once

#include "platform/ui/ScrollView.h"
#include "server/SystemDetailModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>

// "消息详情": one whole system message, scrollable when it is longer than the screen.
class SystemDetailController : public BaseReturnViewController {
public:
    void viewDidLoad() override;

    // Set before the page is pushed.
    const std::shared_ptr<SystemDetailModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<SystemDetailModel> model) { m_model = std::move(model); }

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }

private:
    std::shared_ptr<SystemDetailModel> m_model;
    std::shared_ptr<platform::ScrollView> m_scrollView;
};
