// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/enlargement.h"
#include "platform/win32/win32_failure.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

constexpr int DefaultRefreshHz = 60;

template <typename T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

DDSURFACEDESC2 emptyDescription() {
    DDSURFACEDESC2 description;
    std::memset(&description, 0, sizeof description);
    description.dwSize = sizeof description;
    return description;
}

// The game's pixels are 0x00RRGGBB: a surface of that layout takes them row by row.
bool holdsGamePixels(IDirectDrawSurface7* surface) {
    DDSURFACEDESC2 description = emptyDescription();
    if (FAILED(surface->GetSurfaceDesc(&description))) return false;
    const DDPIXELFORMAT& format = description.ddpfPixelFormat;
    return (format.dwFlags & DDPF_RGB) && format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF0000 &&
           format.dwGBitMask == 0x00FF00 && format.dwBBitMask == 0x0000FF;
}

// Copies the changed rectangles of picture into the surface, row by row.
HRESULT copyInto(IDirectDrawSurface7* surface, const Image& picture, const ChangedArea& changed) {
    DDSURFACEDESC2 description = emptyDescription();
    const HRESULT locked = surface->Lock(nullptr, &description, DDLOCK_WAIT | DDLOCK_WRITEONLY | DDLOCK_SURFACEMEMORYPTR,
                                         nullptr);
    if (FAILED(locked)) return locked;
    const int width = std::min<int>(picture.width(), static_cast<int>(description.dwWidth));
    const int height = std::min<int>(picture.height(), static_cast<int>(description.dwHeight));
    auto* target = static_cast<std::uint8_t*>(description.lpSurface);
    for (const Rect& rect : changed.rects()) {
        const int left = std::max(rect.left, 0);
        const int right = std::min(rect.right, width);
        if (right <= left) continue;
        const std::size_t bytes = sizeof(Pixel) * static_cast<std::size_t>(right - left);
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * description.lPitch + sizeof(Pixel) * left,
                        picture.row(y) + left, bytes);
        }
    }
    surface->Unlock(nullptr);
    return DD_OK;
}

LARGE_INTEGER counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency;
}

LONGLONG counterNow() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

ChangedArea everythingOf(const Image& page) {
    ChangedArea everything(page.width(), page.height());
    everything.addEverything();
    return everything;
}

// The picture in the window's client area: in the middle, its shape kept, black bars
// beside it, by whole factors only on request; as the SDL build shows it.
Enlargement pictureInWindow(HWND window, const Image& page, bool wholeFactors) {
    RECT client{};
    GetClientRect(window, &client);
    return Enlargement(page.width(), page.height(), client.right, client.bottom, wholeFactors);
}

// Whether the picture lies in the window a whole number of times both ways: then each
// changed rectangle can be enlarged on its own, pixel for pixel as the whole would be.
bool enlargedByWholeFactor(const Enlargement& fit, const Image& page) {
    const Rect& shown = fit.picture();
    const int width = shown.right - shown.left;
    return width > 0 && width % page.width() == 0 && shown.bottom - shown.top == width / page.width() * page.height();
}

// The window's client area around the picture: up to four bars.
std::vector<RECT> barsAround(HWND window, const Rect& shown) {
    RECT client{};
    GetClientRect(window, &client);
    std::vector<RECT> bars;
    const RECT candidates[] = {{0, 0, client.right, shown.top},
                               {0, shown.bottom, client.right, client.bottom},
                               {0, shown.top, shown.left, shown.bottom},
                               {shown.right, shown.top, client.right, shown.bottom}};
    for (const RECT& bar : candidates)
        if (bar.right > bar.left && bar.bottom > bar.top) bars.push_back(bar);
    return bars;
}

}  // namespace

Win32Display::Win32Display(Win32Context& context, const Win32Options& options)
    : context_(context),
      options_(options),
      frequency_(counterFrequency()),
      pacing_(static_cast<std::uint64_t>(frequency_.QuadPart > 0 ? frequency_.QuadPart : 1),
              options.refreshHz > 0 ? options.refreshHz : DefaultRefreshHz, RefreshPacing::LateFlip::ReturnsAtOnce) {}

Win32Display::~Win32Display() { close(); }

bool Win32Display::open(int width, int height) {
    close();
    HWND window = context_.window ? context_.window->handle() : nullptr;
    if (!window || !makePages(width, height)) return false;

    if (!options_.windowed && openExclusive(window)) {
        mode_ = Mode::Exclusive;
    } else {
        releaseDirectDraw();
        // Without the display mode the game still fills the screen when no window was
        // asked for: scaled into it, with black bars, as on Linux.
        if (options_.windowed) context_.window->becomeFramed(width, height);
        else context_.window->coverScreen();
        mode_ = openWindowed(window) ? Mode::Windowed : Mode::Gdi;
        if (mode_ == Mode::Gdi) releaseDirectDraw();
    }
    fullScreen_ = !options_.windowed;
    showPrimaryIfChanged();
    pacing_.start(static_cast<std::uint64_t>(counterNow()));
    return true;
}

void Win32Display::switchFullScreen() {
    HWND window = context_.window ? context_.window->handle() : nullptr;
    if (!window || mode_ == Mode::Closed) return;
    const bool toWindow = fullScreen_;
    releaseDirectDraw();
    mode_ = Mode::Closed;
    if (!toWindow) {
        context_.window->becomePopup();
        if (openExclusive(window)) mode_ = Mode::Exclusive;
        else releaseDirectDraw();
    }
    if (mode_ == Mode::Closed) {
        // Full screen without its display mode is a window over the whole screen.
        if (toWindow) context_.window->becomeFramed(primary()->width(), primary()->height());
        else context_.window->coverScreen();
        mode_ = openWindowed(window) ? Mode::Windowed : Mode::Gdi;
        if (mode_ == Mode::Gdi) releaseDirectDraw();
    }
    fullScreen_ = !toWindow;
    presentEverythingNextTime();
    showPrimaryIfChanged();
}

bool Win32Display::openExclusive(HWND window) {
    HRESULT result = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw_), IID_IDirectDraw7, nullptr);
    if (FAILED(result)) return reportFailure("DirectDrawCreateEx", result), false;
    result = directDraw_->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT);
    if (FAILED(result)) return reportFailure("SetCooperativeLevel (exclusive)", result), false;
    holdsScreen_ = true;
    result = directDraw_->SetDisplayMode(primary()->width(), primary()->height(), 32, 0, 0);
    if (FAILED(result)) return reportFailure("SetDisplayMode 800 x 600 x 32", result), false;

    DDSURFACEDESC2 description = emptyDescription();
    description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    description.dwBackBufferCount = 1;
    result = directDraw_->CreateSurface(&description, &screen_, nullptr);
    if (FAILED(result)) return reportFailure("CreateSurface (flip chain)", result), false;
    DDSCAPS2 capabilities{};
    capabilities.dwCaps = DDSCAPS_BACKBUFFER;
    result = screen_->GetAttachedSurface(&capabilities, &staging_);
    if (FAILED(result)) return reportFailure("GetAttachedSurface (back buffer)", result), false;
    if (!holdsGamePixels(staging_)) return reportFailure("the 32-bit pixel layout", DDERR_INVALIDPIXELFORMAT), false;
    return true;
}

bool Win32Display::openWindowed(HWND window) {
    HRESULT result = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw_), IID_IDirectDraw7, nullptr);
    if (FAILED(result)) return reportFailure("DirectDrawCreateEx", result), false;
    result = directDraw_->SetCooperativeLevel(window, DDSCL_NORMAL);
    if (FAILED(result)) return reportFailure("SetCooperativeLevel (window)", result), false;

    DDSURFACEDESC2 description = emptyDescription();
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    result = directDraw_->CreateSurface(&description, &screen_, nullptr);
    if (FAILED(result)) return reportFailure("CreateSurface (primary)", result), false;
    result = directDraw_->CreateClipper(0, &clipper_, nullptr);
    if (FAILED(result)) return reportFailure("CreateClipper", result), false;
    clipper_->SetHWnd(0, window);
    screen_->SetClipper(clipper_);
    // A desktop of another depth than the game's would need a conversion on every
    // picture; GDI does that better.
    if (!holdsGamePixels(screen_)) return reportFailure("the desktop's 32-bit pixel layout", DDERR_INVALIDPIXELFORMAT), false;

    description = emptyDescription();
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    description.dwWidth = static_cast<DWORD>(primary()->width());
    description.dwHeight = static_cast<DWORD>(primary()->height());
    result = directDraw_->CreateSurface(&description, &staging_, nullptr);
    if (FAILED(result)) return reportFailure("CreateSurface (off-screen)", result), false;
    return holdsGamePixels(staging_);
}

void Win32Display::releaseDirectDraw() {
    release(staging_);  // the back buffer of a flip chain goes with it; this drops our reference
    if (screen_) screen_->SetClipper(nullptr);
    release(clipper_);
    release(screen_);
    if (directDraw_ && holdsScreen_) {
        directDraw_->RestoreDisplayMode();
        HWND window = context_.window ? context_.window->handle() : nullptr;
        if (window) directDraw_->SetCooperativeLevel(window, DDSCL_NORMAL);
    }
    holdsScreen_ = false;
    release(directDraw_);
}

void Win32Display::close() {
    releaseDirectDraw();
    mode_ = Mode::Closed;
    dropPages();
}

void Win32Display::flip() {
    if (!isOpen()) return;
    flipPages();
    waitForNextRefresh();
}

void Win32Display::prepareForSystemBox() {
    if (mode_ != Mode::Exclusive || !directDraw_) return;
    directDraw_->FlipToGDISurface();
}

bool Win32Display::send(const Image& page, const ChangedArea& changed, bool whole) {
    const ChangedArea sent = whole ? everythingOf(page) : changed;
    bool done = true;
    if (mode_ == Mode::Gdi) {
        sendWithGdi(page, sent);
    } else {
        done = mode_ != Mode::Closed && sendWithDirectDraw(page, sent);
    }
    putOnScreenNow();
    return done;
}

// Under wine what a program draws into its window reaches the X server only when the
// program looks at its messages or waits for them; the game also draws and then just
// waits (the death, "Game Over", five seconds long), and a screenshot then showed the
// picture from before. A wait for no message and no time hands it over without taking
// any message; on Windows it costs nothing.
void Win32Display::putOnScreenNow() { MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0); }

// The back buffer, or the off-screen surface of a window, keeps the picture on screen;
// the changed parts go into it and from there onto the screen, enlarged into the
// window as pictureInWindow says: rectangle by rectangle where that is by a whole
// factor, else all of it, and then the bars too. The exclusive display's window lies
// at the screen's origin and holds the picture once, so the same rectangles serve it.
bool Win32Display::sendWithDirectDraw(const Image& page, const ChangedArea& changed) {
    if (!screen_ || !staging_) return false;
    HRESULT result = copyInto(staging_, page, changed);
    HWND window = context_.window->handle();
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const auto onScreen = [&](const Rect& r) {
        return RECT{origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
    };
    const Enlargement fit = pictureInWindow(window, page, context_.wholeFactors);
    if (SUCCEEDED(result) && (!enlargedByWholeFactor(fit, page) || changed.everything())) {
        RECT to = onScreen(fit.picture());
        result = screen_->Blt(&to, staging_, nullptr, DDBLT_WAIT, nullptr);
        DDBLTFX black{};
        black.dwSize = sizeof black;
        black.dwFillColor = 0;
        for (const RECT& bar : barsAround(window, fit.picture())) {
            if (FAILED(result)) break;
            RECT filled = onScreen({bar.left, bar.top, bar.right, bar.bottom});
            result = screen_->Blt(&filled, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &black);
        }
    } else if (SUCCEEDED(result)) {
        for (const Rect& rect : changed.rects()) {
            RECT from{rect.left, rect.top, rect.right, rect.bottom};
            RECT to = onScreen(fit.windowRect(rect));
            result = screen_->Blt(&to, staging_, &from, DDBLT_WAIT, nullptr);
            if (FAILED(result)) break;
        }
    }
    if (result == DDERR_SURFACELOST) restoreLostSurfaces();
    return SUCCEEDED(result);
}

// The display was taken away (another program in front); the surfaces come back with
// their memory undefined, which the next present fills again, all of it.
void Win32Display::restoreLostSurfaces() {
    if (screen_) screen_->Restore();
    if (staging_ && mode_ != Mode::Exclusive) staging_->Restore();
}

// Each rectangle goes out as a picture of its own rows, so that the rows of a
// top-down bitmap are never counted from its bottom.
void Win32Display::sendWithGdi(const Image& page, const ChangedArea& changed) {
    HWND window = context_.window ? context_.window->handle() : nullptr;
    if (!window) return;
    const Enlargement fit = pictureInWindow(window, page, context_.wholeFactors);
    const bool piecewise = enlargedByWholeFactor(fit, page) && !changed.everything();
    HDC dc = GetDC(window);
    if (!dc) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    const ChangedArea whole = everythingOf(page);
    for (const Rect& rect : piecewise ? changed.rects() : whole.rects()) {
        const int rows = rect.bottom - rect.top;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = page.width();
        info.bmiHeader.biHeight = -rows;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const Rect to = fit.windowRect(rect);
        StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, rect.left, 0, rect.right - rect.left,
                      rows, page.row(rect.top), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    if (!piecewise) {
        for (const RECT& bar : barsAround(window, fit.picture()))
            FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ReleaseDC(window, dc);
}

// A flip that comes a little after its boundary (the copy to the screen alone costs
// wine two milliseconds) returns at once instead of waiting a whole period more.
// Waiting sleeps in whole milliseconds, rounded up, so it never spins.
void Win32Display::waitForNextRefresh() {
    if (frequency_.QuadPart <= 0) return;
    const auto target = static_cast<LONGLONG>(pacing_.flipReturnsAt(static_cast<std::uint64_t>(counterNow())));
    for (;;) {
        const LONGLONG now = counterNow();
        if (now >= target) break;
        const double milliseconds = static_cast<double>(target - now) * 1000.0 / frequency_.QuadPart;
        Sleep(static_cast<DWORD>(std::ceil(milliseconds)));
    }
}

}  // namespace platform
