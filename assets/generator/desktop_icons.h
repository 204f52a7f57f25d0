// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The icons of the desktop's menus: the window icon's figure in the usual theme
// sizes, drawn at each size (not scaled down) with soft edges on a see-through ground.
#include <string>

namespace assets {

inline constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes DIR/<N>x<N>/apps/knoddel.png for every size. False when one cannot be written.
bool writeDesktopIcons(const std::string& dir);

}  // namespace assets
