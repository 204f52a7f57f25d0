// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes drawn by the game over its own picture, modal until Enter, Space, Esc,
// F1 or a click on OK closes them; the system's box where there is no window. The
// debug channel is stderr.
#include <string_view>

#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

namespace platform {

class SdlDialogs : public Dialogs {
public:
    SdlDialogs(SdlContext& context, TextWriter& text);

    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;

private:
    bool boxInWindow(std::string_view text, std::string_view caption);
    void systemBox(std::string_view text, std::string_view caption);

    SdlContext& context_;
    TextWriter& text_;
};

}  // namespace platform
