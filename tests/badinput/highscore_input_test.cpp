// his.dat of the wrong size, of random bytes, and one the game cannot replace: the
// list shows what the file holds whole, a save writes a proper table, and a failed
// save shows its box and leaves the old file exactly as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "badinput/sample_files.h"
#include "badinput/scenario.h"
#include "platform/text_encoding.h"

namespace samples {
void PrintTo(const Score& score, std::ostream* out) { *out << "{\"" << score.name << "\", " << score.score << "}"; }
}  // namespace samples

namespace badinput {
namespace {

constexpr std::uint32_t ListRunMs = 30000;

const std::vector<samples::Score> fullTable = {
    {"ANNA", 900}, {"BERT", 500}, {"C\xC4" "CILIE", 300}, {"DORA", 100}, {"EMIL", 5}};

// The table the game should show for a file's bytes: whole records only, at most
// five, names up to their zero byte and never past 31 bytes, as the dump spells them.
std::vector<samples::Score> tableOf(const std::string& bytes) {
    std::vector<samples::Score> table;
    for (std::size_t i = 0; i < 5; ++i) {
        samples::Score entry;
        if ((i + 1) * 36 <= bytes.size()) {
            const char* record = bytes.data() + i * 36;
            entry.name = platform::windows1252ToUtf8(std::string(record, strnlen(record, 31)));
            std::uint32_t score = 0;
            for (int b = 0; b < 4; ++b) score |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[32 + b])) << (8 * b);
            entry.score = static_cast<std::int32_t>(score);
        }
        table.push_back(entry);
    }
    return table;
}

std::vector<samples::Score> dumpedTable(const Outcome& outcome) {
    std::vector<samples::Score> table;
    for (const auto& entry : outcome.dump["highscores"]) table.push_back({entry["name"], entry["score"]});
    return table;
}

// Menu, the list, back, and out.
Script listThenQuit() {
    Script script;
    script.toMenu().showList(1000).press(3500, "Escape").press(5000, "Escape");
    return script;
}

// A game worth 10 points, Esc to the highscores, the name "A" saved at once; then the
// list is shown again (read from the file), and out.
Script saveThenQuit() {
    Script script;
    script.toMenu().startGame(1000).press(5000, "Escape").press(7000, "Return");
    script.showList(9000).press(12000, "Escape").press(14000, "Escape");
    return script;
}

const std::string savedName = "A" + std::string(26, ' ');

struct FileCase {
    const char* name;
    std::string (*bytes)();
};

std::string fullFile() { return samples::highscoreFile(fullTable); }

const FileCase fileCases[] = {
    {"Empty", [] { return std::string(); }},
    {"OneRecordShort", [] { return fullFile().substr(0, 35); }},
    {"OneByteShort", [] { return fullFile().substr(0, 179); }},
    {"OneByteLong", [] { return fullFile() + "X"; }},
    {"HundredThousandBytes", [] { return fullFile() + randomBytes(100000 - 180, 11); }},
    {"RandomTable", [] { return randomBytes(180, 12); }},
    {"RandomLong", [] { return randomBytes(5000, 13); }},
    {"NamesWithoutZeroBytes", [] { return std::string(180, 'N'); }},
};

void PrintTo(const FileCase& file, std::ostream* out) { *out << file.name; }

class OddHighscoreFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(OddHighscoreFile, ListShowsTheWholeRecordsAndTheFileStays) {
    DataTree tree;
    const std::string bytes = GetParam().bytes();
    tree.write("his.dat", bytes);
    const auto before = tree.snapshot();

    const Outcome outcome = runGame(tree.path(), listThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), ListRunMs);
    EXPECT_EQ(outcome.messages(), Messages{});
    EXPECT_EQ(dumpedTable(outcome), tableOf(bytes));
    // Reading never writes.
    EXPECT_EQ(tree.snapshot(), before);
}

// Saving over an odd file writes the five entries the game had read plus the new
// one, in order, as a proper 180-byte table, and leaves no other file behind.
TEST_P(OddHighscoreFile, SaveWritesAWholeTable) {
    DataTree tree;
    const std::string bytes = GetParam().bytes();
    tree.write("his.dat", bytes);
    tree.write("level/level1.dat", quickScoreLevel());
    const auto before = tree.snapshot();

    const Outcome outcome = runGame(tree.path(), saveThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), ListRunMs);
    EXPECT_EQ(outcome.messages(), Messages{});

    std::vector<samples::Score> expected = tableOf(bytes);
    const bool reaches = expected[4].score <= 10;
    if (reaches) {
        // The new entry changes places with every entry whose score is the same or
        // lower, so in a sorted table it goes in above them and the last falls out;
        // a file out of order is carried through the same way.
        samples::Score carried{savedName, 10};
        for (samples::Score& entry : expected) {
            if (entry.score <= carried.score) std::swap(entry, carried);
        }
    }
    EXPECT_EQ(dumpedTable(outcome), expected);
    const std::string saved = tree.read("his.dat");
    ASSERT_EQ(saved.size(), reaches ? 180u : bytes.size());
    if (reaches) {
        EXPECT_EQ(tableOf(saved), expected);
    }

    std::vector<std::string> namesBefore, namesAfter;
    for (const auto& file : before) namesBefore.push_back(file.first);
    for (const auto& file : tree.snapshot()) namesAfter.push_back(file.first);
    EXPECT_EQ(namesAfter, namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, OddHighscoreFile, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A his.dat that is a folder cannot be read or replaced: the list is empty, the save
// shows its box, the game goes back to the menu, and the folder keeps its content.
// (Running as root, a read-only folder would not stop the write; a folder in the
// file's place does.)
TEST(UnwritableHighscoreFile, FolderInItsPlace) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    tree.write("his.dat/keep.txt", "nicht anfassen");
    const auto before = tree.snapshot();

    const Outcome outcome = runGame(tree.path(), saveThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), ListRunMs);
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", SaveFailed}}));
    EXPECT_NE(outcome.errors.find(SaveFailed), std::string::npos);
    EXPECT_EQ(tree.snapshot(), before);
}

// A save that fails half-way (the disk is full after 100 bytes) shows its box and
// leaves the old file's bytes as they were, with no half-written file beside it.
// The list shown afterwards is read from the file again, so the new entry is gone.
TEST(UnwritableHighscoreFile, DiskFullHalfWay) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    const std::string bytes = fullFile();
    tree.write("his.dat", bytes);
    const auto before = tree.snapshot();

    RunOptions options = runFor(ListRunMs);
    options.fileSizeLimit = 100;
    const Outcome outcome = runGame(tree.path(), saveThenQuit(), options);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), ListRunMs);
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", SaveFailed}}));
    EXPECT_EQ(tree.read("his.dat"), bytes);
    EXPECT_EQ(tree.snapshot(), before);
    EXPECT_EQ(dumpedTable(outcome), tableOf(bytes));
}

}  // namespace
}  // namespace badinput
