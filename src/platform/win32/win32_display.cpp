#include "platform/win32/win32_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// How many times the window's client area holds the picture, when it holds it a whole
// number of times both ways; 0 otherwise.
int wholeScale(HWND window, const Image& page) {
    RECT client{};
    GetClientRect(window, &client);
    if (client.right <= 0 || client.right % page.width() != 0) return 0;
    const int scale = client.right / page.width();
    return client.bottom == scale * page.height() ? scale : 0;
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
        context_.window->becomeFramed(width, height);
        mode_ = openWindowed(window) ? Mode::Windowed : Mode::Gdi;
        if (mode_ == Mode::Gdi) releaseDirectDraw();
    }
    showPrimaryIfChanged();
    pacing_.start(static_cast<std::uint64_t>(counterNow()));
    return true;
}

void Win32Display::switchFullScreen() {
    HWND window = context_.window ? context_.window->handle() : nullptr;
    if (!window || mode_ == Mode::Closed) return;
    const bool toWindow = mode_ == Mode::Exclusive;
    releaseDirectDraw();
    mode_ = Mode::Closed;
    if (!toWindow) {
        context_.window->becomePopup();
        if (openExclusive(window)) mode_ = Mode::Exclusive;
        else releaseDirectDraw();
    }
    if (mode_ == Mode::Closed) {
        context_.window->becomeFramed(primary()->width(), primary()->height());
        mode_ = openWindowed(window) ? Mode::Windowed : Mode::Gdi;
        if (mode_ == Mode::Gdi) releaseDirectDraw();
    }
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
// the changed parts go into it and from there onto the screen, enlarged where a window
// is a whole multiple of the picture, else all of it. The exclusive display's window
// lies at the screen's origin, so the same rectangles serve it.
bool Win32Display::sendWithDirectDraw(const Image& page, const ChangedArea& changed) {
    if (!screen_ || !staging_) return false;
    HRESULT result = copyInto(staging_, page, changed);
    HWND window = context_.window->handle();
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int scale = wholeScale(window, page);
    if (SUCCEEDED(result) && (scale == 0 || changed.everything())) {
        result = screen_->Blt(&client, staging_, nullptr, DDBLT_WAIT, nullptr);
    } else if (SUCCEEDED(result)) {
        for (const Rect& rect : changed.rects()) {
            RECT from{rect.left, rect.top, rect.right, rect.bottom};
            RECT to{client.left + rect.left * scale, client.top + rect.top * scale, client.left + rect.right * scale,
                    client.top + rect.bottom * scale};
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
    RECT client{};
    GetClientRect(window, &client);
    const int scale = wholeScale(window, page);
    HDC dc = GetDC(window);
    if (!dc) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    const ChangedArea whole = everythingOf(page);
    for (const Rect& rect : scale == 0 ? whole.rects() : changed.rects()) {
        const int rows = rect.bottom - rect.top;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = page.width();
        info.bmiHeader.biHeight = -rows;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        int x = 0, y = 0, width = client.right, height = client.bottom;
        if (scale != 0) {
            x = rect.left * scale;
            y = rect.top * scale;
            width = (rect.right - rect.left) * scale;
            height = rows * scale;
        }
        StretchDIBits(dc, x, y, width, height, rect.left, 0, rect.right - rect.left, rows, page.row(rect.top), &info,
                      DIB_RGB_COLORS, SRCCOPY);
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
