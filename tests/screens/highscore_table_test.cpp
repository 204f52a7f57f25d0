// SPDX-License-Identifier: GPL-3.0-or-later
// The table and its file, without the screens: reading files of any length and
// content, the test that decides on the name entry, the insertion, and the bytes saved.
#include "screens/highscore_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "screen_world.h"

namespace fs = std::filesystem;
using screens_test::highscoreRecord;
using screens_test::ScreenWorld;

namespace {

// The whole name field is cleared before the copy, so no stray bytes stand behind the zero. strcpy
// does not check the length: the name must fit the field together with its zero byte.
void fillTable(HighscoreTable& table, const char* name, std::int32_t score) {
    for (HighscoreEntry& entry : table) {
        std::memset(entry.name, 0, sizeof entry.name);
        std::strcpy(entry.name, name);
        entry.score = score;
    }
}

// The scores fall by 100 from 1000, so records 0 to 4 hold 1000, 900, 800, 700 and 600, already in
// table order.
std::string fileOfRecords(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += highscoreRecord("Spieler " + std::to_string(i), 1000 - 100 * i);
    return bytes;
}

struct LengthCase {
    std::size_t length;
    // The length divided by 36, rounded down and capped at five: 71 bytes hold one whole record,
    // 10000 bytes still count as five.
    int wholeRecords;
};

class ReadLength : public testing::TestWithParam<LengthCase> {};

// A file cut anywhere keeps the records it holds whole; the rest are empty. Bytes
// past the fifth record are never read.
TEST_P(ReadLength, KeepsWholeRecordsAndEmptiesTheRest) {
    ScreenWorld world;
    std::string bytes = fileOfRecords(5);
    // Cuts the 180 bytes short or lengthens them with 0x7F, a byte that would show up in a name if
    // anything past the fifth record were read.
    bytes.resize(GetParam().length, '\x7F');
    world.writeHighscoreFile(bytes);

    HighscoreTable table;
    // The table starts with recognisable entries, so an empty place afterwards proves that the
    // read cleared it and did not merely leave it alone.
    fillTable(table, "alt", 77);
    // Only exactly 180 bytes count as whole. A file of 181 bytes gives all five records and is
    // still reported as damaged.
    EXPECT_EQ(readHighscores(table),
              GetParam().length == 180 ? HighscoreFileCondition::Whole : HighscoreFileCondition::Damaged);
    for (int i = 0; i < HighscoreCount; ++i) {
        if (i < GetParam().wholeRecords) {
            EXPECT_STREQ(table[i].name, ("Spieler " + std::to_string(i)).c_str()) << i;
            EXPECT_EQ(table[i].score, 1000 - 100 * i) << i;
        } else {
            EXPECT_STREQ(table[i].name, "") << i;
            EXPECT_EQ(table[i].score, 0) << i;
        }
    }
}

// The lengths lie on both sides of the record borders: 35 and 36 around the first, 179, 180 and
// 181 around the end of the table.
INSTANTIATE_TEST_SUITE_P(Lengths, ReadLength,
                         testing::Values(LengthCase{0, 0}, LengthCase{35, 0}, LengthCase{36, 1}, LengthCase{71, 1},
                                         LengthCase{144, 4}, LengthCase{179, 4}, LengthCase{180, 5},
                                         LengthCase{181, 5}, LengthCase{10000, 5}));

TEST(ReadHighscores, MissingFileOrFolderLeavesTheTableAsItWas) {
    ScreenWorld world;
    HighscoreTable table;
    fillTable(table, "alt", 77);
    EXPECT_EQ(readHighscores(table), HighscoreFileCondition::Missing);
    // A folder under the file's name is told apart from a missing file, but the table is left
    // untouched in both cases.
    fs::create_directory(world.dir / "his.dat");
    EXPECT_EQ(readHighscores(table), HighscoreFileCondition::Unreadable);
    for (const HighscoreEntry& entry : table) {
        EXPECT_STREQ(entry.name, "alt");
        EXPECT_EQ(entry.score, 77);
    }
}

TEST(ReadHighscores, NameWithoutZeroByteIsCutAndNegativeScoresStay) {
    ScreenWorld world;
    // 32 letters fill the name field with no room for a zero byte; substr(32) adds just the four
    // score bytes of a normal record. After reading, the last letter has given way to the zero,
    // which leaves 31.
    std::string bytes = std::string(32, 'X') + highscoreRecord("", -5).substr(32);
    bytes += highscoreRecord("", INT32_MIN);
    // A name with bytes after its zero: those carry no meaning and are dropped.
    std::string junk = highscoreRecord("Ole", 3);
    // The name "Ole" ends with the zero at byte 3, so byte 10 lies behind the end of the name but
    // still inside its field.
    junk[10] = 'Q';
    bytes += junk;
    world.writeHighscoreFile(bytes);

    HighscoreTable table;
    // Three records make 108 bytes and not 180, so the file counts as damaged, yet the records it
    // does hold are used.
    ASSERT_EQ(readHighscores(table), HighscoreFileCondition::Damaged);
    EXPECT_EQ(std::string(table[0].name), std::string(31, 'X'));
    EXPECT_EQ(table[0].score, -5);
    EXPECT_EQ(table[1].score, INT32_MIN);
    EXPECT_STREQ(table[2].name, "Ole");
    EXPECT_EQ(table[2].name[10], '\0');
}

TEST(ReadHighscores, RandomFilesGiveFiveTerminatedNames) {
    ScreenWorld world;
    // The fixed seed gives the same files on every run, so a failure can be repeated. Lengths run
    // from 0 to 399 bytes, from an empty file to more than two tables.
    std::mt19937 random(42);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        world.writeHighscoreFile(bytes);
        HighscoreTable table;
        ASSERT_NE(readHighscores(table), HighscoreFileCondition::Missing);
        // strnlen returns the field size when it finds no zero byte, so a smaller result proves
        // the name ends inside its field, without reading beyond it.
        for (const HighscoreEntry& entry : table) ASSERT_LT(strnlen(entry.name, sizeof entry.name), sizeof entry.name);
    }
}

struct ReachCase {
    std::int32_t lowest;
    std::int32_t score;
    bool reaches;
};

class Reach : public testing::TestWithParam<ReachCase> {};

TEST_P(Reach, ScoreAgainstTheLowestEntry) {
    HighscoreTable table;
    fillTable(table, "x", 900);
    // Only the last entry varies while the others stay at 900, so the answer has to come from the
    // lowest place. With -5 there, a score of -5 reaches the table but 0 does not, although it is
    // higher.
    table[HighscoreCount - 1].score = GetParam().lowest;
    EXPECT_EQ(reachesHighscores(table, GetParam().score), GetParam().reaches);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach,
                         testing::Values(ReachCase{0, 0, false},      // 0 never, not even an empty table
                                         ReachCase{0, 1, true},       // first start, any points
                                         ReachCase{0, -1, false},     // signed comparison
                                         ReachCase{100, 100, true},   // equal to the lowest reaches
                                         ReachCase{100, 99, false},
                                         ReachCase{-5, -5, true},
                                         ReachCase{-5, 0, false}));

struct InsertCase {
    std::int32_t score;
    // Index from 0 at which the new entry must stand; the loop below derives the expected content
    // of all the other places from it.
    int place;
};

class Insert : public testing::TestWithParam<InsertCase> {};

// Above every entry with the same or a lower score; those below move down one place
// and the last falls out.
TEST_P(Insert, GoesAboveEqualAndLowerScores) {
    const std::int32_t scores[HighscoreCount] = {500, 400, 300, 200, 100};
    HighscoreTable table;
    for (int i = 0; i < HighscoreCount; ++i) {
        std::memset(table[i].name, 0, sizeof table[i].name);
        std::snprintf(table[i].name, sizeof table[i].name, "alt%d", i);
        table[i].score = scores[i];
    }
    insertHighscore(table, "neu", GetParam().score);
    for (int i = 0; i < HighscoreCount; ++i) {
        if (i < GetParam().place) {
            EXPECT_EQ(table[i].score, scores[i]);
            EXPECT_EQ(std::string(table[i].name), "alt" + std::to_string(i));
        } else if (i == GetParam().place) {
            EXPECT_EQ(table[i].score, GetParam().score);
            EXPECT_STREQ(table[i].name, "neu");
        } else {
            // Below the new entry each place holds what stood one higher. For 450 at place 1,
            // place 2 now holds the old 400 and place 4 the old 200.
            EXPECT_EQ(table[i].score, scores[i - 1]);
            EXPECT_EQ(std::string(table[i].name), "alt" + std::to_string(i - 1));
        }
    }
}

// 500 equals the top entry and goes above it to place 0. 101 and 100 both take place 4, where they
// replace the old last entry and move nothing else.
INSTANTIATE_TEST_SUITE_P(Cases, Insert,
                         testing::Values(InsertCase{600, 0}, InsertCase{500, 0}, InsertCase{450, 1},
                                         InsertCase{300, 2}, InsertCase{101, 4}, InsertCase{100, 4}));

// The name field has 32 bytes, and the last one is kept for the zero.
TEST(InsertHighscore, LongNameIsCutAt31Characters) {
    HighscoreTable table = {};
    const std::string longName(40, 'N');
    insertHighscore(table, longName.c_str(), 5);
    EXPECT_EQ(std::string(table[0].name), std::string(31, 'N'));
}

TEST(HighscoreFileBytes, RecordsAreNameZeroFilledThenLittleEndianScore) {
    HighscoreTable table = {};
    std::strcpy(table[0].name, "AB");
    table[0].name[5] = 'J';  // after the zero byte: not saved
    table[0].score = 0x01020304;
    table[1].score = -2;
    const HighscoreFileBytes bytes = highscoreFileBytes(table);
    const std::string saved(bytes.begin(), bytes.end());
    std::string expected = highscoreRecord("AB", 0x01020304) + highscoreRecord("", -2);
    expected += std::string(3 * 36, '\0');
    EXPECT_EQ(saved, expected);
    // The lowest byte of 0x01020304 comes first, directly behind the 32 name bytes. The second
    // check looks at the highest byte of -2, the last of record 1 at offset 71, which is 0xFF in
    // two's complement.
    EXPECT_EQ(static_cast<unsigned char>(saved[32]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(saved[36 + 35]), 0xFF);
}

TEST(SaveHighscores, WritesTheTableAndReadsBackTheSame) {
    ScreenWorld world;
    HighscoreTable table = {};
    insertHighscore(table, "Knut", 730);
    insertHighscore(table, "Ada", -3);
    ASSERT_TRUE(saveHighscores(table));
    const HighscoreFileBytes bytes = highscoreFileBytes(table);
    // The expected bytes come from the table in memory, so this compares the file with the table
    // and does not judge where the two entries were inserted.
    EXPECT_EQ(world.highscoreFile(), std::string(bytes.begin(), bytes.end()));
    // Saving goes through a temporary file whose name begins with "his.dat."; the trailing dot
    // keeps the finished file itself from matching.
    for (const auto& item : fs::directory_iterator(world.dir.path()))
        EXPECT_EQ(item.path().filename().string().find("his.dat."), std::string::npos) << item.path();

    HighscoreTable readBack;
    ASSERT_EQ(readHighscores(readBack), HighscoreFileCondition::Whole);
    for (int i = 0; i < HighscoreCount; ++i) {
        EXPECT_STREQ(readBack[i].name, table[i].name);
        EXPECT_EQ(readBack[i].score, table[i].score);
    }
    EXPECT_TRUE(world.boxes().empty());
}

TEST(SaveHighscores, RefusedRenameReportsAndLeavesNoTemporaryFile) {
    ScreenWorld world;
    fs::create_directory(world.dir / "his.dat");  // cannot be replaced by a file
    HighscoreTable table = {};
    insertHighscore(table, "Knut", 730);
    EXPECT_FALSE(saveHighscores(table));
    ASSERT_EQ(world.boxes().size(), 1u);
    EXPECT_EQ(world.boxes()[0].text, "Fehler beim Schreiben der histore");
    EXPECT_EQ(world.boxes()[0].caption, "Error");
    EXPECT_TRUE(fs::is_directory(world.dir / "his.dat"));
    for (const auto& item : fs::directory_iterator(world.dir.path()))
        EXPECT_EQ(item.path().filename().string().find("his.dat."), std::string::npos) << item.path();
    // A refused save leaves the table in memory as it was, so the entry can still be shown.
    EXPECT_STREQ(table[0].name, "Knut");
}

}  // namespace

// Two processes that each read the table, insert their entry and save it, released at
// the same moment, many times: the table is read again under the lock, so neither
// entry is ever lost, whichever saves first.
TEST(AddHighscore, TwoProcessesSavingAtOnceKeepBothEntries) {
    // Created before the fork, so both children work in the same folder on the same file.
    ScreenWorld world;
    constexpr int Rounds = 200;
    int lost = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Every round starts without a file. In the first round there is none to remove, which is
        // not an error for fs::remove.
        fs::remove(world.dir / "his.dat");
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            // Each child must close its own copy of the write end. Otherwise the pipe would stay
            // open through that copy and its read below would never return.
            if (children[i] == 0) {
                ::close(gate[1]);
                HighscoreTable table = {};
                bool faultReported = false;
                // Both read the empty table first, as the list does, then wait at the gate.
                readHighscores(table);
                char go;
                // Nothing is ever written to the pipe: read returns 0 once the parent has closed
                // the last write end. _exit ends the child without running the parent's cleanup or
                // the rest of the tests; 2 stands for a broken gate, 1 for a failed save.
                if (::read(gate[0], &go, 1) != 0) ::_exit(2);
                ::_exit(addHighscore(table, i == 0 ? "Erster" : "Zweiter", 100 + i, "his.dat", faultReported) ? 0 : 1);
            }
        }
        ::close(gate[0]);
        ::close(gate[1]);  // opens the gate for both
        // Both children are waited for before the file is read, so the check sees the state after
        // the second save.
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        HighscoreTable saved = {};
        ASSERT_EQ(readHighscores(saved), HighscoreFileCondition::Whole);
        // The scores 101 and 100 fix the order, so the expected table is the same whichever
        // process saves first. Each place with the wrong name or score adds one to the count.
        lost += std::string(saved[0].name) != "Zweiter" || saved[0].score != 101;
        lost += std::string(saved[1].name) != "Erster" || saved[1].score != 100;
    }
    EXPECT_EQ(lost, 0) << "entries lost in " << Rounds << " rounds";
}
