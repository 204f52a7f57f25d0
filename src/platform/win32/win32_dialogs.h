// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes drawn by the game over its own picture, modal until Enter, Space, Esc,
// F1 or a click on OK closes them; the system's box where there is no window yet. The
// debug channel is the debugger's output.
#include "platform/services.h"
#include "platform/win32/win32_context.h"

namespace platform {

class Win32Dialogs : public Dialogs {
public:
    Win32Dialogs(Win32Context& context, TextWriter& text) : context_(context), text_(text) {}
    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;

private:
    bool boxInWindow(std::string_view text, std::string_view caption);
    void systemBox(std::string_view text, std::string_view caption);

    Win32Context& context_;
    TextWriter& text_;
};

}  // namespace platform
