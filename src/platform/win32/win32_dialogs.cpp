#include "platform/win32/win32_dialogs.h"

#include <windows.h>

#include <string>

#include "platform/text_encoding.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_window.h"

namespace platform {

// The texts are Windows-1252 whatever the system's own code page, so the box is
// given them as wide characters. The game window owns the box: it stays in front of
// the window and the window takes no keys while it is open.
void Win32Dialogs::messageBox(std::string_view text, std::string_view caption) {
    Win32Display* display = context_.display;
    if (display) {
        display->showPrimaryIfChanged();
        display->prepareForBox();
    }
    const std::u16string wideText = windows1252ToUtf16(text.substr(0, text.find('\0')));
    const std::u16string wideCaption = windows1252ToUtf16(caption.substr(0, caption.find('\0')));
    HWND owner = context_.window ? context_.window->handle() : nullptr;
    MessageBoxW(owner, reinterpret_cast<const wchar_t*>(wideText.c_str()),
                reinterpret_cast<const wchar_t*>(wideCaption.c_str()), MB_OK | MB_SETFOREGROUND);
    if (display) display->presentAgain();
}

void Win32Dialogs::debugOutput(std::string_view text) {
    const std::string line(text.substr(0, text.find('\0')));
    OutputDebugStringA(line.c_str());
}

}  // namespace platform
