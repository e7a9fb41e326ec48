#pragma once

#include "platform/ui/ScrollView.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// The user agreement, one long text in a scroll view.
class ProtocolViewController : public BaseReturnViewController {
public:
    void viewDidLoad() override;

    // The agreement as shipped with the app (resources/agreement.txt); empty when the
    // file cannot be read.
    static std::string agreementText();

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }

private:
    std::shared_ptr<platform::ScrollView> m_scrollView;
};
