// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one game window: desktop-fullscreen by default, or a resizable window of a whole
// multiple of 800 x 600; Alt+Enter and F11 switch between the two. Hands Esc, F1, F3
// (with the keyboard's own repeat, and from the gamepads' buttons) and the close
// button to the game as window events. The mouse pointer shows only in a window.
#include <cstdint>

#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_options.h"
#include "platform/services.h"
#include "platform/window_fit.h"

struct SDL_Window;

namespace platform {

class SdlWindow : public Window {
public:
    SdlWindow(SdlContext& context, const SdlOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool create(const char* title) override;
    void destroy() override;
    bool nextEvent(WindowEvent& event) override;
    void hideCursor() override;
    bool serveWindowMessages() override;

    SDL_Window* handle() const { return window_; }
    bool hasKeyboardFocus() const;
    bool isFullscreen() const;
    // Desktop full screen <-> window, the picture keeping its shape in both.
    void toggleFullscreen();

private:
    void showCursorAsFits();
    WindowFit fittingWindow(int frameWidth, int frameHeight) const;
    void fitIntoScreen();
    void windowEvent(std::uint8_t windowEvent);

    SdlContext& context_;
    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    int windowedWidth_ = 0;  // the window's size before it last went full screen
    int windowedHeight_ = 0;
    bool cursorHidden_ = false;  // the game asked for no pointer (it shows in a window all the same)
};

}  // namespace platform
