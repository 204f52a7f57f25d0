// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/image.h"

namespace platform {

// Uncompressed-deflate PNG, 8-bit RGB; enough for screenshots and the review sheet.
bool writePng(const char* path, const Image& image);

}  // namespace platform
