// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the first play frame runs after a solution script has started the game: found
// by running the built game headless, as a replay will.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "solution_script.h"

// The refresh boundary whose flip the first play frame follows, or nothing when the
// game cannot be run or never reaches play.
std::optional<std::uint64_t> measureFirstFrameFlip(const std::filesystem::path& game,
                                                   const std::filesystem::path& data, const ScriptTiming& timing);
