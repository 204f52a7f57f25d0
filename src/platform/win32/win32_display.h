// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flip chain in memory, shown through DirectDraw 7: the exclusive 800 x 600 x 32
// display with a primary surface and one back buffer, or, where that mode cannot be
// had, a window over the whole screen (a framed one for --window) whose primary
// surface is clipped to it, the picture scaled into it with black bars, or plain GDI
// where DirectDraw is missing. A flip sends the screen only what changed and returns at the
// next boundary of the refresh rate, measured by our own clock. The exclusive display
// is not flipped: under wine, Flip faulted inside wine's own copy of the front buffer
// (the editor crashed at its third flip, every time), so the changed parts are copied
// from the back buffer onto the primary surface instead.
#include <windows.h>
#include <ddraw.h>

#include <cstdint>

#include "platform/paged_display.h"
#include "platform/refresh_pacing.h"
#include "platform/win32/win32_context.h"
#include "platform/win32/win32_options.h"

namespace platform {

class Win32Display : public PagedDisplay {
public:
    enum class Mode { Closed, Exclusive, Windowed, Gdi };

    Win32Display(Win32Context& context, const Win32Options& options);
    ~Win32Display() override;
    Win32Display(const Win32Display&) = delete;
    Win32Display& operator=(const Win32Display&) = delete;

    bool open(int width, int height) override;
    void close() override;
    void flip() override;

    void prepareForSystemBox();  // the system's box must be visible over the exclusive display
    // Alt+Enter or F11: from the exclusive display to a framed window, and back where
    // the exclusive display can be had; the pages and what they hold stay.
    void switchFullScreen();
    Mode mode() const { return mode_; }

private:
    bool hasScreen() const override { return mode_ != Mode::Closed; }
    bool send(const Image& page, const ChangedArea& changed, bool whole) override;
    bool openExclusive(HWND window);
    bool openWindowed(HWND window);
    void releaseDirectDraw();
    bool sendWithDirectDraw(const Image& page, const ChangedArea& changed);
    void sendWithGdi(const Image& page, const ChangedArea& changed);
    void putOnScreenNow();
    void restoreLostSurfaces();
    void waitForNextRefresh();

    Win32Context& context_;
    Win32Options options_;
    Mode mode_ = Mode::Closed;
    bool fullScreen_ = false;  // the game fills the screen: the exclusive display, or a window over all of it
    bool holdsScreen_ = false;  // exclusive level set: the display mode must be given back
    IDirectDraw7* directDraw_ = nullptr;
    IDirectDrawSurface7* screen_ = nullptr;    // the primary surface
    IDirectDrawSurface7* staging_ = nullptr;   // what the screen shows: the back buffer, or an off-screen surface when windowed
    IDirectDrawClipper* clipper_ = nullptr;
    LARGE_INTEGER frequency_{};
    RefreshPacing pacing_;  // on the performance counter, from the moment the display opened
};

}  // namespace platform
