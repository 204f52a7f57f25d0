// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level targets steer the ball with the input's own bytes: one byte for every
// 16 frames, its remainder by 3 meaning none, left or right.
#include <cstddef>
#include <cstdint>

#include "platform/services.h"

inline platform::KeyState levelSteering(const std::uint8_t* data, std::size_t size, int frame) {
    constexpr int FramesPerSteer = 16;
    platform::KeyState keys;
    const std::uint8_t byte = size == 0 ? 0 : data[(frame / FramesPerSteer) % size];
    keys.left = byte % 3 == 1;
    keys.right = byte % 3 == 2;
    return keys;
}
