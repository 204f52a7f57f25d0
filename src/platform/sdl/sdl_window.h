#pragma once
// The one game window: desktop-fullscreen by default, or a normal window of a whole
// multiple of 800 x 600. Hands Esc, F1, F3 (with the keyboard's own repeat) and the
// close button to the game as window events.
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_options.h"
#include "platform/services.h"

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

    SDL_Window* handle() const { return window_; }
    bool hasKeyboardFocus() const;
    bool isFullscreen() const;

private:
    SdlContext& context_;
    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace platform
