// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// The text in single quotes for a POSIX shell, so any path or argument passes as one
// word.
std::string shellQuote(const std::string& text);
