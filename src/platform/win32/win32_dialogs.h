#pragma once
// The system's message box over the game, and the debugger's output channel.
#include "platform/services.h"
#include "platform/win32/win32_context.h"

namespace platform {

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(Win32Context& context) : context_(context) {}
    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;

private:
    Win32Context& context_;
};

}  // namespace platform
