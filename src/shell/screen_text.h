// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// White text on a surface, top-left anchored, on a transparent or opaque black ground.
#include "platform/image.h"

bool drawText(const char* text, int x, int y, bool transparent, platform::Image* target);
bool drawNumber(int value, int x, int y, bool transparent, platform::Image* target);  // "%d    "
// White letters inside a dark edge, over whatever picture lies there ("Game Over").
bool drawOutlinedText(const char* text, int x, int y, platform::Image* target);
