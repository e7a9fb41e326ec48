#include "host/DesktopClipboard.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <iostream>
#include <utility>

namespace host {

using platform::AppEnvironment;
using platform::Application;
using platform::Pasteboard;

DesktopClipboard::DesktopClipboard(X11Connection* x11)
{
    if (x11) {
        std::chrono::duration<double> limit(AppEnvironment::shared().clipboardAnswerSeconds());
        m_reader = std::make_unique<X11ClipboardReader>(*x11, std::chrono::duration_cast<platform::Duration>(limit));
    }
    Pasteboard::generalPasteboard().setBackend({
        [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0)
                std::cerr << "tallowick: the clipboard did not take the text: " << SDL_GetError() << std::endl;
        },
        [this]() -> std::optional<std::string> {
            // On X11 a paste reads the text its owner's answer brought. SDL's own read
            // would wait a second for the owner, then take the clipboard, empty.
            if (m_reader)
                return m_arrived;
            if (!SDL_HasClipboardText())
                return std::nullopt;
            char* text = SDL_GetClipboardText();
            std::optional<std::string> held;
            if (text && *text)
                held = text;
            SDL_free(text);
            return held;
        },
    });
}

DesktopClipboard::~DesktopClipboard()
{
    Pasteboard::generalPasteboard().setBackend({});
}

void DesktopClipboard::paste()
{
    auto window = Application::shared().keyWindow();
    auto field = window ? window->keyResponder() : nullptr;
    // Where nothing takes the keys the driver says so, as it does for typed keys.
    if (!m_reader || !field) {
        platform::UIDriver::paste();
        return;
    }
    m_waiting.push_back(field);
    // A press while the owner is asked already waits for the same answer.
    if (!m_reader->isReading())
        m_reader->read([this](X11ClipboardReader::Result result) { textCame(std::move(result)); });
}

void DesktopClipboard::noteEvent(const SDL_SysWMmsg& message)
{
    if (m_reader && message.subsystem == SDL_SYSWM_X11)
        m_reader->noteEvent(message.msg.x11.event);
}

void DesktopClipboard::textCame(X11ClipboardReader::Result result)
{
    auto waiting = std::exchange(m_waiting, {});
    using Outcome = X11ClipboardReader::Outcome;
    switch (result.outcome) {
    case Outcome::NoText:
        return; // as with an empty clipboard
    case Outcome::NoAnswer:
        std::cout << "tallowick: the clipboard's owner did not answer within "
                  << std::chrono::duration<double>(m_reader->answerLimit()).count()
                  << " s; nothing pasted, the clipboard is left as it is" << std::endl;
        return;
    case Outcome::TooLarge:
        std::cout << "tallowick: the clipboard's text is over " << (X11ClipboardReader::sizeLimit >> 20) << " MiB; nothing pasted"
                  << std::endl;
        return;
    case Outcome::Text:
        break;
    }
    for (const auto& weak : waiting) {
        auto field = weak.lock();
        auto window = Application::shared().keyWindow();
        // A field that has left the window, or has an alert, a sheet or a presented
        // screen over it now, would take the text out of the user's sight.
        auto view = std::dynamic_pointer_cast<platform::View>(field);
        if (!field || !window || (view && view->window() != window.get()) || window->keyboardCover()) {
            std::cout << "tallowick: the clipboard's text came after its field had gone or been covered; not pasted" << std::endl;
            continue;
        }
        m_arrived = result.text;
        field->paste();
        m_arrived.reset();
    }
}

}
