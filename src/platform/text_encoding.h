// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The game's texts are Windows-1252 bytes; fonts, message boxes and the dump want UTF-8.
std::string windows1252ToUtf8(std::string_view text);
// The same characters for the wide-character calls of Windows.
std::u16string windows1252ToUtf16(std::string_view text);

}  // namespace platform
