// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard, read as state and condensed into five command bits.
#include <cstdint>

#include "platform/services.h"

using InputCommand = std::int32_t;

constexpr InputCommand InputLeft = 1;
constexpr InputCommand InputRight = 2;
constexpr InputCommand InputUp = 4;
constexpr InputCommand InputDown = 8;
constexpr InputCommand InputAction = 16;

class InputDevices {
public:
    InputDevices() = default;
    ~InputDevices() { release(); }
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    bool init(platform::Window* window);
    void release();
    InputCommand poll();
    // The keys tapped since the last poll count no more.
    void forgetTaps() {
        if (device) device->forgetTaps();
    }

    bool isSetUp() const { return device != nullptr; }

private:
    platform::Keyboard* device = nullptr;
};
