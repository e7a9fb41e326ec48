#include "host/DesktopClipboard.h"

#include "platform/ui/Pasteboard.h"

#include <SDL.h>

#include <iostream>

namespace host {

using platform::Pasteboard;

DesktopClipboard::DesktopClipboard()
{
    Pasteboard::generalPasteboard().setBackend({
        [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0)
                std::cerr << "tallowick: the clipboard did not take the text: " << SDL_GetError() << std::endl;
        },
        []() -> std::optional<std::string> {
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

}
