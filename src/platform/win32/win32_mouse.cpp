// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_mouse.h"

#include "platform/enlargement.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr std::size_t MostWaiting = 256;  // older moves go first when nobody reads

}  // namespace

// Client coordinates are signed: a captured pointer may be left of or above the window.
void picturePoint(const Win32Context& context, HWND window, LPARAM clientPoint, int& x, int& y) {
    RECT client{0, 0, PictureWidth, PictureHeight};
    if (window) GetClientRect(window, &client);
    const int clientX = static_cast<short>(LOWORD(clientPoint));
    const int clientY = static_cast<short>(HIWORD(clientPoint));
    Enlargement(PictureWidth, PictureHeight, client.right, client.bottom, context.wholeFactors)
        .pagePoint(clientX, clientY, x, y);
}

// A button held down keeps the mouse's messages coming while the pointer leaves the
// window, so a drag ends where it was let go.
bool Win32Mouse::take(UINT message, LPARAM lParam) {
    HWND window = context_.window ? context_.window->handle() : nullptr;
    MouseEvent event;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            event.type = MouseEvent::Type::Press;
            if (window) SetCapture(window);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            event.type = MouseEvent::Type::Release;
            if (GetCapture() == window && !(GetKeyState(VK_LBUTTON) & 0x8000) && !(GetKeyState(VK_RBUTTON) & 0x8000))
                ReleaseCapture();
            break;
        case WM_MOUSEMOVE:
            event.type = MouseEvent::Type::Move;
            break;
        default:
            return false;
    }
    event.right = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
    picturePoint(context_, window, lParam, event.x, event.y);
    events_.push_back(event);
    if (events_.size() > MostWaiting) events_.pop_front();
    return true;
}

// The window's pump, which the editor runs before it asks here, has handed over every
// waiting mouse message.
bool Win32Mouse::nextEvent(MouseEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void Win32Mouse::showCursor() {
    if (context_.window) context_.window->showCursor(true);
}

}  // namespace platform
