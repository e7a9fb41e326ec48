#include "tests/e2e/AppAgainstStandin.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"

namespace {

using UpdatePrompt = AppAgainstStandin;

}

// An app older than the stand-in's newest build asks for the update; its 确定 asks the
// system to open the install link, which nothing opens here: the console shows the link,
// as it shows what the app asks of the other stand-in services.
TEST_F(UpdatePrompt, ConfirmPrintsTheInstallLinkTheAppAskedToOpen)
{
    platform::AppEnvironment::shared().mutableBundle().buildVersion = "0";
    launch();
    ASSERT_TRUE(showsText("发现新版本")) << m_app.describeScreen();
    EXPECT_EQ(m_log.str().find("openURL"), std::string::npos) << m_log.str();
    ASSERT_TRUE(play("tap text 确定"));
    // The link is the app's configuration: the installer's scheme and query words, then
    // the product's host and manifest.
    const auto& opened = platform::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("itms-services:///?action=download-manifest&url=https://", 0), 0u) << opened[0];
    const std::string line = "[system] openURL {\"url\":\"" + opened[0] + "\"}";
    EXPECT_NE(m_log.str().find("\n" + line + "\n"), std::string::npos) << m_log.str();
}
