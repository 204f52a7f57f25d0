// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 32-bit millisecond clock that wraps like the system's own, and waits that sleep.
#include <cstdint>

#include "platform/sdl/sdl_context.h"
#include "platform/services.h"

namespace platform {

class SdlClock : public Clock {
public:
    explicit SdlClock(SdlContext& context);

    std::uint32_t now() override;
    void sleepUntil(std::uint32_t time) override;
    void idleUntil(std::uint32_t time) override;
    bool hasPerformanceCounter() override;

private:
    SdlContext& context_;
    std::uint64_t offset_;  // added to SDL's ticks so readings count from system start
};

}  // namespace platform
