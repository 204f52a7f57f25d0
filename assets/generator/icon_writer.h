// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows icon files (.ico) for the program's icon resource: one 32-bit picture with
// its transparency, the key-coloured pixels see-through.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace assets {

std::vector<std::uint8_t> encodeIcon(const platform::Image& image, platform::Pixel key);
bool writeIcon(const std::string& path, const platform::Image& image, platform::Pixel key);

}  // namespace assets
