// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_gamepads.h"
#include "platform/text_encoding.h"
#include "platform/window_fit.h"

namespace platform {

namespace {

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr int LargestScale = 8;
constexpr Pixel IconColourKey = 0xFF00FF;
constexpr const char* IconFile = "icon.bmp";

// The icon is an ordinary picture of the data tree; its magenta pixels are see-through.
void setIconFromFile(SDL_Window* window) {
    std::string file;
    if (!readWholeFile(IconFile, file)) return;
    DecodedBitmap icon;
    if (!decodeBitmap(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), icon)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    if (SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < icon.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                         static_cast<std::size_t>(y) * surface->pitch);
            for (int x = 0; x < icon.width; ++x) {
                const Pixel pixel = icon.pixels[static_cast<std::size_t>(y) * icon.width + x] & 0xFFFFFF;
                row[x] = pixel == IconColourKey ? 0 : (0xFF000000u | pixel);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_SetWindowIcon(window, surface);
    }
    SDL_FreeSurface(surface);
}

bool gameKey(SDL_Scancode scancode, Key& key) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: key = Key::Escape; return true;
        case SDL_SCANCODE_F1: key = Key::F1; return true;
        case SDL_SCANCODE_F3: key = Key::F3; return true;
        default: return false;
    }
}

// The window's picture may be gone or stale: it was uncovered, changed its size, or
// came back to the front.
bool needsWholePicture(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: return true;
        default: return false;
    }
}

// The editor's keys go by what the layout prints on them: Z is Z on a German
// keyboard, and Plus is wherever the layout has it (or the keypad's).
bool editorKey(const SDL_Keysym& keysym, WindowEvent& event) {
    const SDL_Keycode code = keysym.sym;
    event.shift = (keysym.mod & KMOD_SHIFT) != 0;
    if (code >= SDLK_a && code <= SDLK_z) {
        event.key = Key::Character;
        event.character = static_cast<char>('A' + (code - SDLK_a));
    } else if (code >= SDLK_0 && code <= SDLK_9) {
        event.key = Key::Character;
        event.character = static_cast<char>('0' + (code - SDLK_0));
    } else if (keysym.scancode >= SDL_SCANCODE_KP_1 && keysym.scancode <= SDL_SCANCODE_KP_0) {
        event.key = Key::Character;
        event.character = keysym.scancode == SDL_SCANCODE_KP_0 ? '0' : static_cast<char>('1' + (keysym.scancode - SDL_SCANCODE_KP_1));
    } else if (code == SDLK_TAB) {
        event.key = Key::Tab;
    } else if (code == SDLK_PLUS || code == SDLK_KP_PLUS || code == SDLK_EQUALS) {
        event.key = Key::Plus;
    } else if (code == SDLK_MINUS || code == SDLK_KP_MINUS) {
        event.key = Key::Minus;
    } else {
        return false;
    }
    return true;
}

// Alt+Enter and F11, taken on the press alone: a held key does not switch to and fro.
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.scancode == SDL_SCANCODE_F11) return true;
    return key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlWindow::SdlWindow(SdlContext& context, const SdlOptions& options) : context_(context), options_(options) {}

SdlWindow::~SdlWindow() {
    destroy();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::create(const char* title) {
    destroy();
    if (!videoStarted_) {
        // Pacing is ours (the flip returns at the next refresh boundary), and the
        // enlarged picture keeps its hard pixel edges.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "knoddel: no video: %s\n", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
    }
    if (context_.gamepads) context_.gamepads->start();
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    const WindowFit fit = fittingWindow(0, 0);
    int width = fit.width;
    int height = fit.height;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    SDL_DisplayMode desktop;
    if (!options_.windowed) {
        // The window is made as large as the desktop from the start, so that it covers
        // it even where no window manager carries out the request for full screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = 0;
        y = 0;
        width = PictureWidth;
        height = PictureHeight;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    const std::string utf8Title = windows1252ToUtf8(title ? title : "");
    window_ = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags);
    if (!window_) {
        std::fprintf(stderr, "knoddel: no window: %s\n", SDL_GetError());
        return false;
    }
    if (options_.windowed) fitIntoScreen();
    setIconFromFile(window_);
    // The game is steered from the keyboard at once, even where no window manager
    // hands the new window the focus.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    SDL_StopTextInput();  // the game reads keys, not text
    return true;
}

void SdlWindow::destroy() {
    if (!window_) return;
    if (context_.display) context_.display->detachWindow();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool SdlWindow::nextEvent(WindowEvent& event) {
    context_.startQueuedMusic();
    if (!videoStarted_) return false;
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
        switch (sdlEvent.type) {
            case SDL_QUIT:
                event.type = WindowEvent::Type::Close;
                return true;
            case SDL_KEYDOWN:
                event = WindowEvent{};
                if (isFullscreenToggle(sdlEvent.key)) {
                    toggleFullscreen();
                } else if (gameKey(sdlEvent.key.keysym.scancode, event.key) || editorKey(sdlEvent.key.keysym, event)) {
                    event.type = WindowEvent::Type::KeyDown;
                    event.repeat = sdlEvent.key.repeat != 0;
                    return true;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
                event = WindowEvent{};
                if (context_.gamepads && context_.gamepads->handle(sdlEvent, event.key)) {
                    event.type = WindowEvent::Type::KeyDown;
                    return true;
                }
                break;
            case SDL_WINDOWEVENT: windowEvent(sdlEvent.window.event); break;
            default:
                if (context_.mouse) context_.mouse->take(sdlEvent);
                break;
        }
    }
    return false;
}

void SdlWindow::windowEvent(std::uint8_t windowEvent) {
    if (needsWholePicture(windowEvent) && context_.display) {
        context_.display->presentEverythingNextTime();
        context_.display->showPrimaryIfChanged();
    }
}

// Only the window's events leave the queue: keys, buttons and the mouse stay in it,
// in their order, for the pass after the wait. The close button and SIGTERM both
// arrive as SDL_QUIT.
bool SdlWindow::serveWindowMessages() {
    if (!videoStarted_) return false;
    SDL_PumpEvents();
    SDL_Event sdlEvent;
    while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) windowEvent(sdlEvent.window.event);
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void SdlWindow::hideCursor() {
    cursorHidden_ = true;
    showCursorAsFits();
}

void SdlWindow::showCursorAsFits() {
    if (videoStarted_) SDL_ShowCursor(cursorHidden_ && isFullscreen() ? SDL_DISABLE : SDL_ENABLE);
}

void SdlWindow::toggleFullscreen() {
    if (!window_) return;
    if (isFullscreen()) {
        const WindowFit fit = fittingWindow(0, 0);
        SDL_SetWindowFullscreen(window_, 0);
        // A window made full screen from the start has the desktop's size and no
        // border: it comes back as the window --window would have opened, or as the
        // player last sized it.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedWidth_ > 0 ? windowedWidth_ : fit.width,
                          windowedHeight_ > 0 ? windowedHeight_ : fit.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // As at creation: the window covers the desktop by itself, even where no
        // window manager carries out the request for full screen.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0 && desktop.w > 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, 0, 0);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    showCursorAsFits();
    if (context_.display) context_.display->presentEverythingNextTime();
}

// The room for the window's inside: the screen without its panels, less the window's
// frame where it is known.
WindowFit SdlWindow::fittingWindow(int frameWidth, int frameHeight) const {
    const int scale = std::clamp(options_.scale, 1, LargestScale);
    SDL_Rect usable{};
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
    return fitWindow(PictureWidth, PictureHeight, scale, usable.w - frameWidth, usable.h - frameHeight);
}

// A window larger than the screen is cut off: it takes the largest size that fits,
// and says so once. The frame a window manager puts round it is known only now.
void SdlWindow::fitIntoScreen() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const WindowFit fit = fittingWindow(left + right, top + bottom);
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (fit.width != width || fit.height != height) {
        SDL_SetWindowSize(window_, fit.width, fit.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (fit.asked) return;
    const int scale = std::clamp(options_.scale, 1, LargestScale);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable);
    std::fprintf(stderr, "%s\n", fitNote(fit, PictureWidth, PictureHeight, scale, usable.w, usable.h).c_str());
}

bool SdlWindow::hasKeyboardFocus() const { return window_ && SDL_GetKeyboardFocus() == window_; }

bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace platform
