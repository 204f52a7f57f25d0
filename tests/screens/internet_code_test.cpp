// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/internet_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/random.h"

namespace {

// Scores that give every remainder of the modulus, each at a small, a large positive
// and a large negative value, and the ends of the int range.
std::vector<int> scoresOfEveryResidue() {
    // The large multiple stays one modulus below the int limit, so adding or subtracting a
    // remainder cannot overflow. Negative remainders are paired with the negative multiple,
    // because in C++ the remainder takes the sign of the dividend.
    std::vector<int> scores;
    for (int r = -(InternetCodeModulus - 1); r <= InternetCodeModulus - 1; ++r) {
        scores.push_back(r);
        const int far = (INT_MAX / InternetCodeModulus - 1) * InternetCodeModulus;
        scores.push_back(r >= 0 ? far + r : -far + r);
    }
    scores.push_back(INT_MIN);
    scores.push_back(INT_MAX);
    return scores;
}

TEST(InternetCode, EveryScoreAndAddendGivesFiveDigitsTheSiteAccepts) {
    std::set<int> residues;
    for (int score : scoresOfEveryResidue()) {
        residues.insert(score % InternetCodeModulus);
        for (int addend = 0; addend < InternetCodeAddendCount; ++addend) {
            const int code = internetCodeWith(score, addend);
            EXPECT_GE(code, 10000) << "score " << score;
            EXPECT_LE(code, 99999) << "score " << score;
            EXPECT_TRUE(internetCodeValid(score, code)) << "score " << score << " code " << code;
        }
    }
    // Remainders run from -(modulus - 1) to modulus - 1 with zero counted once. This proves that
    // the list of scores above leaves none out.
    EXPECT_EQ(residues.size(), std::size_t(2 * InternetCodeModulus - 1));
}

TEST(InternetCode, SiteAcceptsExactlyOneCodePerAddendAndNoneOfAnotherResidue) {
    for (int r = -(InternetCodeModulus - 1); r <= InternetCodeModulus - 1; ++r) {
        int accepted = 0;
        // Tries all 90000 five-digit codes and counts the accepted ones, so a code that no addend
        // produces would raise the sum.
        for (int code = 10000; code <= 99999; ++code) accepted += internetCodeValid(r, code);
        EXPECT_EQ(accepted, InternetCodeAddendCount) << "residue " << r;
    }
    // A code made for one score is refused for a score of any other remainder.
    for (int r = -(InternetCodeModulus - 1); r <= InternetCodeModulus - 1; ++r) {
        for (int addend = 0; addend < InternetCodeAddendCount; ++addend) {
            const int code = internetCodeWith(r, addend);
            for (int other = -(InternetCodeModulus - 1); other <= InternetCodeModulus - 1; ++other) {
                if (other == r) continue;
                ASSERT_FALSE(internetCodeValid(other, code)) << r << " vs " << other;
            }
        }
    }
}

TEST(InternetCode, SiteRefusesCodesOutsideFiveDigitsAndExtremeInput) {
    // 9999 and 100000 lie directly outside the five-digit range; the int limits check that extreme
    // values are refused as well.
    for (int code : {0, -1, 9999, 100000, INT_MIN, INT_MAX}) {
        for (int score : {0, 1, -1, 12345, INT_MIN, INT_MAX}) EXPECT_FALSE(internetCodeValid(score, code));
    }
}

TEST(InternetCode, ShownCodeIsValidAndUsesEveryAddend) {
    // A fixed seed makes the sequence of addends repeatable, so the count below cannot fail on one
    // run and pass on the next.
    platform::srand(7);
    for (int score : {1, 960, -40, 123456789}) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int code = internetCode(score);
            EXPECT_TRUE(internetCodeValid(score, code));
            seen.insert(code);
        }
        // As many different codes as there are addends means that each addend was drawn at least
        // once in the 500 calls and that no two of them give the same code for a score.
        EXPECT_EQ(seen.size(), std::size_t(InternetCodeAddendCount)) << "score " << score;
    }
}

}  // namespace
