/*
 * Each test writes exact bytes into a temporary directory and reads them back through GameFile,
 * one character at a time with readChar or in fixed-size records with readRecord. The
 * parameterised cases set text mode against binary mode, and the separate tests cover signed
 * bytes, reopening, backslash paths and record layout. Past the end readChar keeps giving "~",
 * while readRecord returns 0, so callers need no separate end check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "play/game_file.h"
#include "play/highscore_entry.h"
#include "support/test_support.h"

using testing_support::TempDir;

namespace {

// Reads a fixed count instead of stopping at the end, so asking for more than the file holds shows
// the end marks as well.
std::string readAll(GameFile& file, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(file.readChar());
    return out;
}

struct TextCase {
    const char* name;
    std::string bytes;
    const char* mode;
    std::string expected;  // what readChar returns, "~" past the end
};

class GameFileText : public testing::TestWithParam<TextCase> {};

TEST_P(GameFileText, ReadsCharactersAsTheModeSays) {
    const TextCase& c = GetParam();
    TempDir dir;
    dir.write("f.dat", c.bytes);
    GameFile file;
    ASSERT_TRUE(file.open((dir / "f.dat").c_str(), c.mode));
    EXPECT_EQ(readAll(file, static_cast<int>(c.expected.size())), c.expected);
}

// Bytes with a Ctrl-Z carry an explicit length, and "\x1a" "cd" is split because a hex escape
// would otherwise take c and d as further digits. "\r\r\nx" shows that only the carriage return
// directly before the line feed is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameFileText,
    testing::Values(TextCase{"CrLfIsOneLineFeed", "a\r\nb", "r", "a\nb~~"},
                    TextCase{"LoneCrStays", "a\rb\r", "r", "a\rb\r~"},
                    TextCase{"CrBeforeCrLf", "\r\r\nx", "r", "\r\nx~"},
                    TextCase{"CtrlZEndsTheFile", std::string("ab\x1a" "cd", 5), "r", "ab~~~"},
                    TextCase{"BinaryKeepsEverything", std::string("a\r\n\x1a", 4), "rb", std::string("a\r\n\x1a~", 5)},
                    TextCase{"EmptyFile", "", "r", "~~~"}),
    [](const auto& info) { return info.param.name; });

// Characters are signed: 0xC8 is 200, and 200 - 256 gives -56. 0x7F stays 127, one above the end
// mark "~" at 126.
TEST(GameFile, HighBytesReadAsNegativeCharacters) {
    TempDir dir;
    dir.write("f.dat", std::string("\xC8\x80\x7F", 3));
    GameFile file;
    ASSERT_TRUE(file.openRead((dir / "f.dat").c_str()));
    EXPECT_EQ(file.readChar(), -56);
    EXPECT_EQ(file.readChar(), -128);
    EXPECT_EQ(file.readChar(), 127);
    EXPECT_EQ(file.readChar(), '~');
}

TEST(GameFile, EndStaysMetAndUnopenedFileReadsTheEndMark) {
    GameFile none;
    EXPECT_FALSE(none.openRead("/nonexistent/dir/level1.dat"));
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.readChar(), '~');

    TempDir dir;
    dir.write("f.dat", "x");
    GameFile file;
    ASSERT_TRUE(file.openRead((dir / "f.dat").c_str()));
    // One byte and three reads: the end mark must repeat, not come once.
    EXPECT_EQ(readAll(file, 3), "x~~");
    // A fresh open forgets the old end.
    ASSERT_TRUE(file.openRead((dir / "f.dat").c_str()));
    EXPECT_EQ(file.readChar(), 'x');
}

TEST(GameFile, BackslashPathsOpenInTheFolder) {
    TempDir dir;
    dir.write("level/level7.dat", "q");
    GameFile file;
    const std::string path = dir.path().string() + "\\level\\level7.dat";
    ASSERT_TRUE(file.openRead(path.c_str()));
    EXPECT_EQ(file.readChar(), 'q');
}

TEST(GameFile, RecordsAreThirtySixLittleEndianBytes) {
    TempDir dir;
    const std::string path = (dir / "his.dat").string();
    HighscoreEntry first;
    std::strcpy(first.name, "ANNA");
    first.score = 0x01020304;
    HighscoreEntry second;
    std::strcpy(second.name, "BO");
    second.score = -2;
    unsigned char records[2 * HighscoreRecordSize] = {};
    encodeHighscoreRecord(first, records);
    encodeHighscoreRecord(second, records + HighscoreRecordSize);
    // The length is passed because the records contain zero bytes, which would cut a plain C
    // string short.
    const std::string bytes(reinterpret_cast<const char*>(records), sizeof records);
    dir.write("his.dat", bytes);
    EXPECT_EQ(bytes.substr(0, 5), std::string("ANNA\0", 5));
    EXPECT_EQ(bytes.substr(32, 4), std::string("\x04\x03\x02\x01", 4));
    // The second score sits at 36 + 32 = 68, and -2 is 0xFFFFFFFE, lowest byte first.
    EXPECT_EQ(bytes.substr(68, 4), std::string("\xFE\xFF\xFF\xFF", 4));

    GameFile file;
    ASSERT_TRUE(file.open(path.c_str(), "r"));
    HighscoreEntry a, b, c;
    EXPECT_EQ(file.readRecord(a), 1);
    EXPECT_EQ(file.readRecord(b), 1);
    EXPECT_STREQ(a.name, "ANNA");
    EXPECT_EQ(a.score, 0x01020304);
    EXPECT_STREQ(b.name, "BO");
    EXPECT_EQ(b.score, -2);
    // Past the end: nothing whole read, and the record holds zeros.
    std::strcpy(c.name, "OLD");
    c.score = 99;
    EXPECT_EQ(file.readRecord(c), 0);
    EXPECT_STREQ(c.name, "");
    EXPECT_EQ(c.score, 0);
}

TEST(GameFile, ShortOrUnterminatedRecordsStayWithinTheirName) {
    TempDir dir;
    std::string bytes(40, 'N');  // a full record without a zero byte, then 4 stray bytes
    bytes[32] = 7;
    bytes[33] = bytes[34] = bytes[35] = 0;
    dir.write("his.dat", bytes);
    GameFile file;
    ASSERT_TRUE(file.open((dir / "his.dat").c_str(), "r"));
    HighscoreEntry entry;
    EXPECT_EQ(file.readRecord(entry), 1);
    // The name field holds 32 bytes, all "N" here; the last gives way to the terminator, leaving
    // 31.
    EXPECT_EQ(std::strlen(entry.name), 31u);
    EXPECT_EQ(entry.score, 7);
    EXPECT_EQ(file.readRecord(entry), 0);
    // The four stray bytes still land in the name although the return value is 0, so only that
    // value tells a whole record from a partial one.
    EXPECT_STREQ(entry.name, "NNNN");
    EXPECT_EQ(entry.score, 0);
}

}  // namespace
