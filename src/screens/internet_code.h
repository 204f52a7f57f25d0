// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Internet-Code: a check number for a score that the player takes, with the
// score, to the internet highscore site. The site knows the same constants and checks
// a pair with internetCodeValid.
//
// code = ((score % Modulus) + 1) * Multiplier + one of the addends, with C's signed
// remainder, so (score % Modulus) + 1 lies in -(Modulus - 2) .. Modulus. The addends
// are chosen so that every such value lands in 10000 .. 99999: five digits for every
// score, negative ones included.
#include <cstdint>

constexpr int InternetCodeModulus = 97;
constexpr int InternetCodeMultiplier = 331;
constexpr int InternetCodeAddends[] = {41729, 48313, 55127, 61903, 67011};
constexpr int InternetCodeAddendCount = sizeof InternetCodeAddends / sizeof InternetCodeAddends[0];

constexpr int InternetCodeMin = 10000;
constexpr int InternetCodeMax = 99999;

// The code for a score with the given addend (0 .. InternetCodeAddendCount - 1).
int internetCodeWith(int score, int addendIndex);
// The code the game shows: the addend picked by rand().
int internetCode(int score);
// What the highscore site checks: does code belong to score?
bool internetCodeValid(int score, int code);
