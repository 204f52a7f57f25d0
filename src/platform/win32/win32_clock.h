// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's millisecond clock at a resolution of one millisecond; waits sleep.
#include "platform/services.h"
#include "platform/win32/win32_context.h"

namespace platform {

class Win32Clock : public Clock {
public:
    explicit Win32Clock(Win32Context& context);
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    std::uint32_t now() override;
    void sleepUntil(std::uint32_t time) override;
    void idleUntil(std::uint32_t time) override;
    bool hasPerformanceCounter() override;

private:
    Win32Context& context_;
};

}  // namespace platform
