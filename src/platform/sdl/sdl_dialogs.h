#pragma once
// Message boxes over the game window, and the debug channel on stderr.
#include <string_view>

#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

namespace platform {

class SdlDialogs : public Dialogs {
public:
    explicit SdlDialogs(SdlContext& context);

    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;

private:
    SdlContext& context_;
};

}  // namespace platform
