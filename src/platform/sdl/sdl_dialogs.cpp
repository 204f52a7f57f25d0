// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/message_panel.h"
#include "platform/message_panel_wait.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr Uint32 WaitSlice = 50;  // ms; queued music still starts while a box is open

bool closesTheBox(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_F1: return true;
        default: return false;
    }
}

bool isQuit(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

SdlDialogs::SdlDialogs(SdlContext& context, TextWriter& text) : context_(context), text_(text) {}

void SdlDialogs::messageBox(std::string_view text, std::string_view caption) {
    if (!boxInWindow(text, caption)) systemBox(text, caption);
}

// The box is drawn onto a copy of the visible page, so the game's pages are never
// touched and the picture under the box comes back as it was. Every event of the open
// box is taken here, before the window or the keyboard could see it.
bool SdlDialogs::boxInWindow(std::string_view text, std::string_view caption) {
    SdlDisplay* display = context_.display;
    if (!context_.window || !context_.window->handle() || !display || !display->primary()) return false;
    display->showPrimaryIfChanged();
    Image picture = *display->primary();
    const MessagePanel panel = drawMessagePanel(picture, text_, text, caption);
    if (!display->showInstead(picture)) return false;

    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    MessagePanelWait wait(panel);
    while (!wait.done()) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, WaitSlice)) {
            context_.startQueuedMusic();
        } else if (isQuit(event)) {
            wait.quit();
        } else if (event.type == SDL_KEYDOWN) {
            wait.keyDown(event.key.keysym.scancode, closesTheBox(event.key.keysym.scancode), event.key.repeat != 0);
        } else if (event.type == SDL_KEYUP) {
            wait.keyUp(event.key.keysym.scancode);
        } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                   event.button.button == SDL_BUTTON_LEFT) {
            int x = event.button.x;
            int y = event.button.y;
            if (context_.mouse) context_.mouse->pointerOnPicture(x, y);
            if (event.type == SDL_MOUSEBUTTONDOWN) wait.buttonDown(x, y);
            else wait.buttonUp(x, y);
        } else if (event.type == SDL_WINDOWEVENT && wait.open()) {
            display->presentAgain();
        }
        // A key let go while the window had no focus sends no event of its own.
        const int held = wait.heldKey();
        if (held != MessagePanelWait::NoKey && !SDL_GetKeyboardState(nullptr)[held]) wait.keyUp(held);
    }
    SDL_ShowCursor(cursorWas);
    // The full picture again: whatever a partial present keeps, it must not keep the box.
    display->showPrimaryAgain();
    if (wait.quitAsked()) {
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
    return true;
}

void SdlDialogs::systemBox(std::string_view text, std::string_view caption) {
    const std::string utf8Text = windows1252ToUtf8(text);
    const std::string utf8Caption = windows1252ToUtf8(caption);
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
