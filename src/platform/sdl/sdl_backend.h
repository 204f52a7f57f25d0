// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real backend: a window on the desktop, its picture scaled from the game's
// 800 x 600 pages, the keyboard, a millisecond clock and sound through SDL2.
#include <memory>

#include "platform/sdl/sdl_options.h"
#include "platform/services.h"

namespace platform {

class SdlBackend {
public:
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Services services();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
