// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The C library's rand and srand as Windows' own runtime has them, on every system:
// the same seed gives the same eyes and the same Internet-Code in either build.
namespace platform {

constexpr int RandMax = 32767;

void srand(unsigned seed);
int rand();  // 0 to RandMax; before any srand, as after srand(1)

}  // namespace platform
