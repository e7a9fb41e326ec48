#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"

#include <memory>
#include <mutex>
#include <string>

// The countdown on an SMS-code button: "59秒" at once, one second less each second, and
// "获取验证码" again after 59 seconds. The count runs on the background queue and hands
// every title to the main loop. The countdown keeps its button until it ends, also when
// the screen has gone; nothing stops it early.
class CodeCountdown : public std::enable_shared_from_this<CodeCountdown> {
public:
    static constexpr int startCount = 59;
    static constexpr const char* idleTitle = "获取验证码";

    static void start(std::shared_ptr<platform::Button> button);
    // The orange "获取验证码" button the countdown runs on.
    static std::shared_ptr<platform::Button> makeButton(const platform::Rect& frame);

    explicit CodeCountdown(std::shared_ptr<platform::Button> button);

private:
    // Runs on the background queue.
    void tick();
    // Runs on the main loop.
    void show(const std::string& title, bool finished);

    // Only the ticks touch the counter; the lock keeps two late ticks from interleaving.
    std::mutex m_mutex;
    int m_counter { startCount };
    // Main loop only: the background ticks never touch them, so the button is always
    // let go on the main thread.
    std::shared_ptr<platform::Button> m_button;
    platform::Timer m_timer;
};
