// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/internet_code.h"

#include <cstdint>

#include "platform/random.h"

namespace {

int codeBase(int score) { return (score % InternetCodeModulus + 1) * InternetCodeMultiplier; }

// The lowest and highest code any score can have, worked out from the constants, so
// that a change to them that breaks the five digits stops the build.
constexpr int lowestCode() {
    int lowest = InternetCodeAddends[0];
    for (int addend : InternetCodeAddends) lowest = addend < lowest ? addend : lowest;
    return (-(InternetCodeModulus - 2)) * InternetCodeMultiplier + lowest;
}
constexpr int highestCode() {
    int highest = InternetCodeAddends[0];
    for (int addend : InternetCodeAddends) highest = addend > highest ? addend : highest;
    return InternetCodeModulus * InternetCodeMultiplier + highest;
}
static_assert(lowestCode() >= InternetCodeMin && highestCode() <= InternetCodeMax,
              "every Internet-Code must have five digits");

}  // namespace

int internetCodeWith(int score, int addendIndex) {
    if (addendIndex < 0 || addendIndex >= InternetCodeAddendCount) addendIndex = 0;
    return codeBase(score) + InternetCodeAddends[addendIndex];
}

int internetCode(int score) { return internetCodeWith(score, platform::rand() % InternetCodeAddendCount); }

bool internetCodeValid(int score, int code) {
    // Any int can come from the site's form, so the difference is taken wide.
    const std::int64_t addend = std::int64_t{code} - codeBase(score);
    for (int candidate : InternetCodeAddends) {
        if (candidate == addend) return true;
    }
    return false;
}
