#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text_encoding.h"

namespace platform {

SdlDialogs::SdlDialogs(SdlContext& context) : context_(context) {}

void SdlDialogs::messageBox(std::string_view text, std::string_view caption) {
    // The box may report something the game has just drawn onto the visible page.
    context_.showPrimaryIfChanged();
    const std::string utf8Text = windows1252ToUtf8(text);
    const std::string utf8Caption = windows1252ToUtf8(caption);

    // The box belongs to the game window, so it stays above it even when the window
    // covers the whole desktop.
    SDL_Window* parent = context_.window ? context_.window->handle() : nullptr;
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(), parent);
    if (context_.display) context_.display->presentAgain();
    // With no display to show it on, the message still reaches the user.
    if (shown != 0) std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

void SdlDialogs::debugOutput(std::string_view text) {
    const std::string utf8 = windows1252ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
