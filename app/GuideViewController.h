#pragma once

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// The first-run guide: three full-screen pages, page dots, and a start button on the
// last page that leads to the login screen. Shown until the start button is tapped once.
class GuideViewController : public platform::ViewController, public platform::ScrollViewDelegate {
public:
    void viewDidLoad() override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override;

    // The start button: the login flow becomes the window's root, and the guide is
    // marked as seen.
    void buttonClick();

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<platform::PageControl>& pageControl() const { return m_pageControl; }

private:
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::PageControl> m_pageControl;
};
