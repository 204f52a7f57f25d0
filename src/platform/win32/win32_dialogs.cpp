// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_dialogs.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/enlargement.h"
#include "platform/message_panel.h"
#include "platform/message_panel_wait.h"
#include "platform/text_encoding.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_mouse.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

constexpr DWORD WaitSlice = 50;  // ms; a key let go while the window had no focus is seen by then

bool closesTheBox(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
        case VK_SPACE:
        case VK_ESCAPE:
        case VK_F1: return true;
        default: return false;
    }
}

bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;

// Where the display shows nothing (not open yet, or gone), the box goes straight onto
// the window with GDI, in the picture's place and shape.
void paintOnWindow(HWND window, const Image& picture) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    if (!dc) return;
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const Rect place = Enlargement(picture.width(), picture.height(), client.right, client.bottom).picture();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width();
    info.bmiHeader.biHeight = -picture.height();  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0, picture.width(),
                  picture.height(), picture.row(0), &info, DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
}

// Takes one message of the open box. Keys and the mouse are the box's alone: the game
// and the editor must not see them. Everything else (painting, the close command) goes
// to the window as usual. True when the window was painted.
bool takeMessage(const MSG& message, const Win32Context& context, HWND window, MessagePanelWait& wait) {
    const bool repeat = (message.lParam & (1 << 30)) != 0;
    switch (message.message) {
        case WM_KEYDOWN:
            wait.keyDown(static_cast<int>(message.wParam), closesTheBox(message.wParam), repeat);
            return false;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            wait.keyUp(static_cast<int>(message.wParam));
            return false;
        case WM_SYSKEYDOWN:
            if (message.wParam == VK_RETURN) return false;  // no switch of the display under the box
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            int x = 0;
            int y = 0;
            picturePoint(context, window, message.lParam, x, y);
            if (message.message == WM_LBUTTONDOWN) wait.buttonDown(x, y);
            else wait.buttonUp(x, y);
            return false;
        }
        default:
            break;
    }
    if (isMouseMessage(message.message) || message.message == WM_CHAR) return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return message.message == WM_PAINT;
}

}  // namespace

void Win32Dialogs::messageBox(std::string_view text, std::string_view caption) {
    if (!boxInWindow(text, caption)) systemBox(text, caption);
}

// The box is drawn onto a copy of the visible page, so the game's pages are never
// touched and the picture under the box comes back as it was; with no page to show
// yet, over black, straight onto the window. The key that closes it is waited out:
// the keyboard's state must not show it held when the game reads it.
bool Win32Dialogs::boxInWindow(std::string_view text, std::string_view caption) {
    Win32Display* display = context_.display;
    Win32Window* window = context_.window;
    if (!window || !window->handle()) return false;
    const bool hasPage = display && display->primary();
    if (hasPage) display->showPrimaryIfChanged();
    Image picture = hasPage ? *display->primary() : Image(PictureWidth, PictureHeight);
    const MessagePanel panel = drawMessagePanel(picture, text_, text, caption);
    const bool onDisplay = hasPage && display->showInstead(picture);
    if (!onDisplay) paintOnWindow(window->handle(), picture);

    const bool cursorWasShown = window->showCursor(true);
    MessagePanelWait wait(panel);
    bool quitPosted = false;
    WPARAM quitCode = 0;
    while (!wait.done()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, WaitSlice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (!wait.done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitPosted = true;
                quitCode = message.wParam;
                wait.quit();
            } else if (takeMessage(message, context_, window->handle(), wait) && !onDisplay) {
                paintOnWindow(window->handle(), picture);
            }
        }
        // The close command stays waiting for the game, which then ends.
        if (window->closeWaiting()) wait.quit();
        const int held = wait.heldKey();
        if (held != MessagePanelWait::NoKey && !(GetAsyncKeyState(held) & 0x8000)) wait.keyUp(held);
    }
    window->showCursor(cursorWasShown);
    // The full picture again: whatever a partial present keeps, it must not keep the box.
    if (onDisplay) display->showPrimaryAgain();
    else paintOnWindow(window->handle(), hasPage ? *display->primary() : Image(PictureWidth, PictureHeight));
    if (quitPosted) PostQuitMessage(static_cast<int>(quitCode));
    return true;
}

// Before the window exists: once it does, every box is the game's own. The texts are
// Windows-1252 whatever the system's own code page, so the box is given them as wide
// characters. An existing window owns the box, so it opens in front of the display.
void Win32Dialogs::systemBox(std::string_view text, std::string_view caption) {
    Win32Display* display = context_.display;
    if (display) {
        display->showPrimaryIfChanged();
        display->prepareForSystemBox();
    }
    const std::u16string wideText = windows1252ToUtf16(text.substr(0, text.find('\0')));
    const std::u16string wideCaption = windows1252ToUtf16(caption.substr(0, caption.find('\0')));
    HWND owner = context_.window ? context_.window->handle() : nullptr;
    MessageBoxW(owner, reinterpret_cast<const wchar_t*>(wideText.c_str()),
                reinterpret_cast<const wchar_t*>(wideCaption.c_str()), MB_OK | MB_SETFOREGROUND);
    if (display) display->presentAgain();
}

// To the debugger and, as on Linux, to the error output.
void Win32Dialogs::debugOutput(std::string_view text) {
    const std::string line(text.substr(0, text.find('\0')));
    OutputDebugStringA(line.c_str());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);  // the runtime buffers stderr when it is a file or a pipe
}

}  // namespace platform
