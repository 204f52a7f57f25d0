// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_window.h"

#include <string>

#include <cstdio>

#include "platform/text_encoding.h"
#include "platform/window_fit.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_mouse.h"

namespace platform {

namespace {

constexpr wchar_t ClassName[] = L"WindowClass";
constexpr int IconResource = 101;
constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr DWORD PopupStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD FramedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

bool gameKey(WPARAM virtualKey, Key& key) {
    switch (virtualKey) {
        case VK_ESCAPE: key = Key::Escape; return true;
        case VK_F1: key = Key::F1; return true;
        case VK_F3: key = Key::F3; return true;
        default: return false;
    }
}

// The editor's keys go by what the layout prints on them: the virtual keys of letters,
// digits and Plus are the layout's own (Z is Z on a German keyboard; VK_OEM_PLUS is
// wherever the layout has Plus), the keypad's digits and signs count too.
bool editorKey(WPARAM virtualKey, WindowEvent& event) {
    event.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        event.key = Key::Character;
        event.character = static_cast<char>(virtualKey);
    } else if (virtualKey >= '0' && virtualKey <= '9') {
        event.key = Key::Character;
        event.character = static_cast<char>(virtualKey);
    } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
        event.key = Key::Character;
        event.character = static_cast<char>('0' + (virtualKey - VK_NUMPAD0));
    } else if (virtualKey == VK_TAB) {
        event.key = Key::Tab;
    } else if (virtualKey == VK_OEM_PLUS || virtualKey == VK_ADD) {
        event.key = Key::Plus;
    } else if (virtualKey == VK_OEM_MINUS || virtualKey == VK_SUBTRACT) {
        event.key = Key::Minus;
    } else {
        return false;
    }
    return true;
}

// The cursor block's arrows and the main Enter key: the first carry the extended-key
// flag, the second does not (the keypad's Enter and, without Num Lock, its arrows
// are the other way round).
void notePressed(WPARAM virtualKey, LPARAM lParam, KeyTaps& pressed) {
    const bool extended = (lParam & (1 << 24)) != 0;
    const auto time = static_cast<std::uint32_t>(GetMessageTime());
    switch (virtualKey) {
        case VK_LEFT: if (extended) pressed.wentDown(&KeyState::left, time); break;
        case VK_RIGHT: if (extended) pressed.wentDown(&KeyState::right, time); break;
        case VK_UP: if (extended) pressed.wentDown(&KeyState::up, time); break;
        case VK_DOWN: if (extended) pressed.wentDown(&KeyState::down, time); break;
        case VK_RETURN: if (!extended) pressed.wentDown(&KeyState::enter, time); break;
        default: break;
    }
}

bool registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, ClassName, &windowClass)) return true;
    windowClass.cbSize = sizeof windowClass;
    // No double clicks: the second press of one would come as a message of its own, and
    // the editor would see its button let go without its press (a drag begun by it
    // painted nothing).
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window once it exists
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

Win32Window::Win32Window(Win32Context& context, const Win32Options& options) : context_(context), options_(options) {}

Win32Window::~Win32Window() { destroy(); }

bool Win32Window::create(const char* title) {
    destroy();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerClass(instance)) return false;
    const std::u16string wideTitle = windows1252ToUtf16(title ? title : "");
    window_ = CreateWindowExW(0, ClassName, reinterpret_cast<const wchar_t*>(wideTitle.c_str()), PopupStyle, 0, 0,
                              PictureWidth, PictureHeight, nullptr, nullptr, instance, nullptr);
    if (!window_) return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::procedure));
    framed_ = false;
    SetForegroundWindow(window_);
    SetFocus(window_);
    return true;
}

void Win32Window::destroy() {
    if (!window_) return;
    if (context_.display) context_.display->close();
    HWND window = window_;
    window_ = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    events_.clear();
}

// The desktop's room without the task bar, less the frame round the window's inside.
void Win32Window::becomeFramed(int width, int height) {
    if (!window_) return;
    const int scale = options_.scale >= 1 && options_.scale <= 8 ? options_.scale : 1;
    RECT frameOnly{0, 0, 0, 0};
    AdjustWindowRectEx(&frameOnly, FramedStyle, FALSE, 0);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int roomWidth = work.right - work.left - (frameOnly.right - frameOnly.left);
    const int roomHeight = work.bottom - work.top - (frameOnly.bottom - frameOnly.top);
    const WindowFit fit = fitWindow(width, height, scale, roomWidth, roomHeight);
    if (!fit.asked && options_.windowed) {
        const std::string note = fitNote(fit, width, height, scale, work.right - work.left, work.bottom - work.top);
        std::fprintf(stderr, "%s\n", note.c_str());
        std::fflush(stderr);
        OutputDebugStringA((note + "\n").c_str());
    }
    RECT frame{0, 0, fit.width, fit.height};
    AdjustWindowRectEx(&frame, FramedStyle, FALSE, 0);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    const int x = work.left + (work.right - work.left - frameWidth) / 2;
    const int y = work.top + (work.bottom - work.top - frameHeight) / 2;
    SetWindowLongPtrW(window_, GWL_STYLE, FramedStyle);
    SetWindowPos(window_, HWND_NOTOPMOST, x > work.left ? x : work.left, y > work.top ? y : work.top, frameWidth,
                 frameHeight, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    framed_ = true;
}

void Win32Window::becomePopup() {
    if (!window_) return;
    SetWindowLongPtrW(window_, GWL_STYLE, PopupStyle);
    SetWindowPos(window_, HWND_TOP, 0, 0, PictureWidth, PictureHeight, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    framed_ = false;
}

void Win32Window::coverScreen() {
    if (!window_) return;
    SetWindowLongPtrW(window_, GWL_STYLE, PopupStyle);
    SetWindowPos(window_, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    framed_ = false;
}

// Every waiting message goes through the window procedure; the first game event it
// produced is handed out.
bool Win32Window::nextEvent(WindowEvent& event) {
    MSG message;
    while (events_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

// Every message goes through the window procedure, which keeps the game's keys in
// events_ for the pass after the wait; Windows sees a window that answers.
bool Win32Window::serveWindowMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return closeWaiting();
}

bool Win32Window::closeWaiting() const {
    for (const WindowEvent& event : events_)
        if (event.type == WindowEvent::Type::Close) return true;
    return false;
}

void Win32Window::hideCursor() { showCursor(false); }

bool Win32Window::showCursor(bool shown) {
    const bool wasShown = !cursorHidden_;
    if (shown == wasShown) return wasShown;
    cursorHidden_ = !shown;
    ShowCursor(shown ? TRUE : FALSE);
    SetCursor(shown ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
    return wasShown;
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (context_.mouse && context_.mouse->take(message, lParam)) return 0;
    switch (message) {
        case WM_SYSKEYDOWN:
            // Alt+Enter switches between full screen and window, on its press alone; it
            // is no key of the game's, and the system's menu must not take it either.
            if (wParam == VK_RETURN) {
                if (!(lParam & (1 << 30)) && context_.display) context_.display->switchFullScreen();
                return 0;
            }
            break;
        case WM_KEYDOWN: {
            if (wParam == VK_F11) {
                if (!(lParam & (1 << 30)) && context_.display) context_.display->switchFullScreen();
                return 0;
            }
            WindowEvent event;
            if (gameKey(wParam, event.key) || editorKey(wParam, event)) {
                event.repeat = (lParam & (1 << 30)) != 0;  // the key was down already
                events_.push_back(event);
            }
            notePressed(wParam, lParam, pressed_);
            break;
        }
        case WM_CLOSE:
            // The game decides: it destroys the window itself.
            events_.push_back({WindowEvent::Type::Close, Key::Escape});
            return 0;
        case WM_SETCURSOR:
            if (cursorHidden_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            ValidateRect(window_, nullptr);
            if (context_.display) context_.display->presentAgain();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform
