// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a submission passes before it is stored, and the decoding of the form.
#include <gtest/gtest.h>

#include <climits>

#include "play/game.h"
#include "screens/internet_code.h"
#include "site/entry_check.h"
#include "site/form_fields.h"
#include "support/test_support.h"

using namespace site;

namespace {

// Runs checkEntry and decodeFormFields over tables of input and expected outcome, and works out
// the highest score anew from the level files. Codes for the tables come from internetCodeWith, so
// valid rows need no fixed numbers; the addend picks one of several codes that are valid for the
// same score. The tests share no state, and a row does not depend on the ones before it.
std::string codeFor(int score, int addend = 0) { return std::to_string(internetCodeWith(score, addend)); }

TEST(EntryCheck, NamesScoresAndCodesOverATable) {
    struct Case {
        // These are std::string because one name holds a zero byte in its middle, which a plain C
        // string would cut off after the A.
        std::string name, score, code;
        EntryProblem problem;
        const char* stored;
    };
    // In the rows about names, score and code match, so just the name can be at fault. Trailing
    // spaces go before the length is counted: 27 letters and 3 spaces pass, 28 letters do not,
    // while a leading space stays. A score must lie from 1 to 45182. A code that is not five
    // digits without a leading zero is invalid; five digits that do not fit the score are wrong.
    const Case cases[] = {
        {"ANNA", "2843", codeFor(2843), EntryProblem::None, "ANNA"},
        {"anna maria  ", "2843", codeFor(2843, 4), EntryProblem::None, "ANNA MARIA"},
        {" @!#$%&'()*+,-./0123456789:;<=>?", "1", codeFor(1), EntryProblem::NameTooLong, ""},
        {" @!#$%&'()*+,-./0123:;<=>?Z", "1", codeFor(1, 2), EntryProblem::None, " @!#$%&'()*+,-./0123:;<=>?Z"},
        {std::string(27, 'Z') + "   ", "45182", codeFor(45182), EntryProblem::None, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
        {std::string(28, 'Z'), "960", codeFor(960), EntryProblem::NameTooLong, ""},
        {"", "960", codeFor(960), EntryProblem::NameMissing, ""},
        {"     ", "960", codeFor(960), EntryProblem::NameMissing, ""},
        {"A\tB", "960", codeFor(960), EntryProblem::NameLetters, ""},
        {"[A]", "960", codeFor(960), EntryProblem::NameLetters, ""},
        {"J\xC3\x96RG", "960", codeFor(960), EntryProblem::NameLetters, ""},
        {std::string("A\0B", 3), "960", codeFor(960), EntryProblem::NameLetters, ""},
        {"A", "0", codeFor(0), EntryProblem::ScoreInvalid, ""},
        {"A", "45183", codeFor(45183), EntryProblem::ScoreInvalid, ""},
        {"A", "-40", codeFor(-40), EntryProblem::ScoreInvalid, ""},
        {"A", "+960", codeFor(960), EntryProblem::ScoreInvalid, ""},
        {"A", " 960", codeFor(960), EntryProblem::ScoreInvalid, ""},
        {"A", "96O", codeFor(960), EntryProblem::ScoreInvalid, ""},
        {"A", "99999999999999999999", codeFor(960), EntryProblem::ScoreInvalid, ""},
        {"A", "", codeFor(960), EntryProblem::ScoreInvalid, ""},
        {"A", "960", "", EntryProblem::CodeInvalid, ""},
        {"A", "960", "1234", EntryProblem::CodeInvalid, ""},
        {"A", "960", "123456", EntryProblem::CodeInvalid, ""},
        {"A", "960", "-1234", EntryProblem::CodeInvalid, ""},
        {"A", "960", "0" + codeFor(960), EntryProblem::CodeInvalid, ""},
        {"A", "960", codeFor(961), EntryProblem::CodeWrong, ""},
        {"A", "960", std::to_string(internetCodeWith(960, 0) + 1), EntryProblem::CodeWrong, ""},
        {"A", "960", "99999", EntryProblem::CodeWrong, ""},
    };
    for (const Case& c : cases) {
        const EntryCheck check = checkEntry(c.name, c.score, c.code);
        EXPECT_EQ(check.problem, c.problem) << "'" << c.name << "' " << c.score << " " << c.code;
        // A refused row has no entry to compare, so its stored text is not looked at.
        if (c.problem == EntryProblem::None) {
            EXPECT_EQ(check.entry.name, c.stored);
            EXPECT_EQ(std::to_string(check.entry.score), c.score);
            EXPECT_EQ(std::to_string(check.entry.code), c.code);
        }
    }
}

TEST(EntryCheck, EveryValidCodeOfEveryReachableRemainderIsTaken) {
    int taken = 0;
    // Two full rounds of the modulus bring up each remainder twice, with a small and a larger
    // score.
    for (int score = 1; score <= 2 * InternetCodeModulus; ++score) {
        for (int addend = 0; addend < InternetCodeAddendCount; ++addend) {
            const EntryCheck check = checkEntry("A", std::to_string(score), codeFor(score, addend));
            taken += check.problem == EntryProblem::None;
            // One digit off is refused, whichever digit it is.
            std::string changed = codeFor(score, addend);
            for (std::size_t digit = 0; digit < changed.size(); ++digit) {
                std::string code = changed;
                // The digit goes up by one and 9 turns to 0: 51990 becomes 61990 at the first
                // digit and 51900 at the fourth.
                code[digit] = code[digit] == '9' ? '0' : char(code[digit] + 1);
                // A leading 9 that became 0 would be reported as an invalid code, not as a wrong
                // one.
                if (code[0] == '0') continue;  // not five digits any more
                EXPECT_EQ(checkEntry("A", std::to_string(score), code).problem, EntryProblem::CodeWrong)
                    << score << " " << code;
            }
        }
    }
    // One refused code anywhere in the loops would leave the count short.
    EXPECT_EQ(taken, 2 * InternetCodeModulus * InternetCodeAddendCount);
}

// The highest score a game can reach, worked out from the level files as the game
// reads them: ten points a colour stone, the bonus of 9 points for every started 9
// frames of time on every level but the last, and for each of the balls a game can
// lose (three at the start and one more for every level won) a level's stones but one.
TEST(EntryCheck, HighestReachableScoreComesFromTheLevelFiles) {
    constexpr int StartLives = 3;
    int stonePoints = 0;
    int bonus = 0;
    int mostPointsOfALostBall = 0;
    for (int level = 1; level <= LastLevel; ++level) {
        std::string path = levelFilePath(level);
        // Drops the folder up to the first backslash. Without a backslash, find gives npos, adding
        // 1 wraps to 0, and the path stays whole.
        path = path.substr(path.find('\\') + 1);
        const std::string bytes = testing_support::readFile(std::string(KNODDEL_SOURCE_DIR) + "/assets/level/" + path);
        ASSERT_GE(bytes.size(), 2u) << path;
        // The byte is read as signed and counts in hundreds: 20 stands for a time of 2000.
        const int time = static_cast<signed char>(bytes[0]) * 100;
        const int stones = static_cast<signed char>(bytes[1]);
        stonePoints += 10 * stones;
        // Adding 8 before the whole-number division rounds up to the next multiple of 9: a time of
        // 100 gives 108 / 9 * 9 = 108, and 99 stays 99.
        if (level < LastLevel) bonus += (time + 8) / 9 * 9;
        mostPointsOfALostBall = std::max(mostPointsOfALostBall, 10 * (stones - 1));
    }
    // Winning the last level brings no further ball to lose, hence the minus 1. Every lost ball is
    // charged at the best level's rate, which makes the sum an upper bound.
    const int ballsToLose = StartLives + LastLevel - 1;
    EXPECT_EQ(HighestReachableScore, stonePoints + bonus + ballsToLose * mostPointsOfALostBall);
}

TEST(FormFields, DecodesStrictly) {
    using Fields = std::map<std::string, std::string>;
    struct Case {
        const char* body;
        // An empty body is a good form without fields and gives an empty map; nullopt means that
        // the body was refused.
        std::optional<Fields> fields;
    };
    // Names are decoded before they are compared, so n%61me counts as a second "name" and is
    // refused. Empty pairs between ampersands are skipped, a pair without an equals sign gets an
    // empty value, and %00 is kept as a one-byte value. A percent sign without two hex digits
    // refuses the whole body.
    const Case cases[] = {
        {"name=ANNA&score=2843&code=51990", Fields{{"name", "ANNA"}, {"score", "2843"}, {"code", "51990"}}},
        {"name=A+B%21%3c&x", Fields{{"name", "A B!<"}, {"x", ""}}},
        {"&&name=%41%4a&", Fields{{"name", "AJ"}}},
        {"", Fields{}},
        {"name=%00", Fields{{"name", std::string(1, '\0')}}},
        {"n%61me=x", Fields{{"name", "x"}}},
        {"name=%", std::nullopt},
        {"name=%4", std::nullopt},
        {"name=%G1", std::nullopt},
        {"name=%%41", std::nullopt},
        {"name=a&name=b", std::nullopt},
        {"name=a&n%61me=b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeFormFields(c.body), c.fields) << c.body;
}

}  // namespace
