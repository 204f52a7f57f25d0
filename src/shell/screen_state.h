// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

using ScreenState = std::int32_t;

// Numbers the screens: play is 0, outside the dispatch, which tests 1 to 9 in ascending order, so
// renumbering changes what runs within one pass.
constexpr ScreenState ScreenPlay = 0;
constexpr ScreenState ScreenNextLevel = 1;
constexpr ScreenState ScreenRestartLevel = 2;
constexpr ScreenState ScreenNewGame = 3;
constexpr ScreenState ScreenIntro = 4;
constexpr ScreenState ScreenEnding = 5;
constexpr ScreenState ScreenMenu = 6;
constexpr ScreenState ScreenHighscores = 7;
constexpr ScreenState ScreenGreeting = 8;
constexpr ScreenState ScreenLogos = 9;
