// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/random.h"

#include <cstdint>

namespace platform {

namespace {
// Each thread its own, as in Windows' runtime: the level editor's solver plays on a
// thread of its own and must not draw numbers from the game's sequence.
thread_local std::uint32_t state = 1;
}

void srand(unsigned seed) { state = seed; }

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & RandMax);
}

}  // namespace platform
