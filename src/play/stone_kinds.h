// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a grid cell.
constexpr int StoneEmpty = 0;
constexpr int StoneColourFirst = 1;   // 1 to 4: colour stones of colour value - 1
constexpr int StonePushFirst = 5;     // 5 to 8: push stones of colour value - 5
constexpr int StoneChangerFirst = 9;  // 9 to 12: colour changers to colour value - 9
constexpr int StoneWall = 13;
constexpr int StoneDeath = 14;
