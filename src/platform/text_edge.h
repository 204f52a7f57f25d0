// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dark edge around white letters written over a picture: every pixel within
// EdgeWidth of a letter (the letters' own pixels left out) turns EdgeColour, so the
// letters stand out from a bright sky as from a dark forest.
#include "platform/image.h"

namespace platform {

constexpr Pixel EdgeColour = 0x141C34;
constexpr int EdgeWidth = 2;

// Lays the edge of the letters, the white pixels of letters (a picture of target's
// size, black elsewhere), onto target. Returns where it wrote; empty when there
// are no letters.
Rect drawTextEdge(const Image& letters, Image& target);

}  // namespace platform
