// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many entries a client asks the JSON list for: /scores.json?limit=N.
#include <optional>
#include <string_view>

namespace site {

constexpr int LongestList = 10000;

// From the request target, query included: byDefault without a limit, nullopt for a
// limit that is not a whole number from 1 to LongestList or comes twice.
std::optional<int> requestedListLength(std::string_view target, int byDefault);

}  // namespace site
