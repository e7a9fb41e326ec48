/*
 * Drives the countdown. start builds a CodeCountdown that a one-second timer keeps alive, and each
 * firing queues tick on the background queue. tick posts the next title to the main loop, where
 * show sets it and, on the last one, stops the timer and lets go of the button.
 */
#include "account/CodeCountdown.h"

#include <chrono>
#include <cstdio>

using namespace platform;

CodeCountdown::CodeCountdown(std::shared_ptr<Button> button)
    : m_button(std::move(button))
{
}

void CodeCountdown::start(std::shared_ptr<Button> button)
{
    if (!button)
        return;
    auto countdown = std::make_shared<CodeCountdown>(std::move(button));
    // The timer's task owns the countdown, and so its timer and button, until the last
    // tick stops the timer.
    countdown->m_timer.startRepeating(std::chrono::seconds(1), [countdown] {
        BackgroundQueue::dispatch([countdown] { countdown->tick(); });
    });
    // The first title shows at once, not a second later.
    BackgroundQueue::dispatch([countdown] { countdown->tick(); });
}

std::shared_ptr<Button> CodeCountdown::makeButton(const Rect& frame)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setBackgroundColor(Color::rgb(255, 151, 65));
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    button->setTitle(idleTitle);
    button->setTitleColor(Color::white());
    button->setFont(Font::systemFont(15));
    return button;
}

void CodeCountdown::tick()
{
    std::lock_guard lock(m_mutex);
    auto self = shared_from_this();
    // With startCount 59 the first tick shows "59秒" and the 59th shows "1秒". The 60th, 59 seconds
    // after start, posts the idle title. A tick after that posts it again, but finds the button
    // gone, so show returns.
    if (m_counter <= 0) {
        RunLoop::main().post([self] { self->show(idleTitle, true); });
        return;
    }
    char title[16];
    std::snprintf(title, sizeof title, "%d秒", m_counter);
    RunLoop::main().post([self, text = std::string(title)] { self->show(text, false); });
    --m_counter;
}

void CodeCountdown::show(const std::string& title, bool finished)
{
    if (!m_button)
        return;
    m_button->setTitle(title);
    if (finished) {
        m_timer.stop();
        m_button.reset();
    }
}
