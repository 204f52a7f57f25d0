// SPDX-License-Identifier: GPL-3.0-or-later
// his.dat of the wrong size, of random bytes, and one the game cannot replace: the
// list shows what the file holds whole, a file of the wrong size is reported once and
// kept as his.dat.damaged by the save, which writes a proper table, and a failed save
// shows its box and leaves the old file exactly as it was.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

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

// What the game says of a file's bytes when it reads them: nothing of a whole table.
Messages readingReport(const std::string& bytes) {
    return bytes.size() == 180 ? Messages{} : Messages{{"Error", TableDamaged}};
}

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
    EXPECT_EQ(outcome.messages(), readingReport(bytes));
    EXPECT_EQ(dumpedTable(outcome), tableOf(bytes));
    // Reading never writes.
    EXPECT_EQ(tree.snapshot(), before);
}

// Saving over an odd file writes the five entries the game had read plus the new
// one, in order, as a proper 180-byte table; a file of the wrong size is said once,
// though read three times, and stays whole as his.dat.damaged. Nothing else is left.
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
    EXPECT_EQ(outcome.messages(), readingReport(bytes));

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

    const bool kept = reaches && bytes.size() != 180;
    if (kept) {
        EXPECT_EQ(tree.read("his.dat.damaged"), bytes);
    }
    std::vector<std::string> namesBefore, namesAfter;
    for (const auto& file : before) namesBefore.push_back(file.first);
    if (kept) namesBefore.push_back("his.dat.damaged");
    std::sort(namesBefore.begin(), namesBefore.end());
    for (const auto& file : tree.snapshot()) namesAfter.push_back(file.first);
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, OddHighscoreFile, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A his.dat that is a folder cannot be read or replaced: that is said once, the list
// is empty, the save shows its box, the game goes back to the menu, and the folder
// keeps its content.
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
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", TableUnreadable}, {"Error", SaveFailed}}));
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

// Files planted beside the table: a link where a fixed temporary name would be, to a
// file of someone else's, and a temporary file a killed save left. The save writes
// only its own new file: the other file keeps its bytes, the link stays a link, and
// the leftover is cleared.
TEST(PlantedHighscoreFiles, TheSaveWritesNoFileButItsOwnAndClearsLeftovers) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    tree.write("his.dat", fullFile());
    tree.write("victim.txt", "nicht anfassen");
    std::filesystem::create_symlink("victim.txt", tree / "his.dat.tmp");
    tree.write("his.dat.tmp-k1lled", "left by a killed save");
    const Outcome outcome = runGame(tree.path(), saveThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_EQ(outcome.messages(), Messages{});
    EXPECT_EQ(tree.read("victim.txt"), "nicht anfassen");
    EXPECT_TRUE(std::filesystem::is_symlink(tree / "his.dat.tmp"));
    EXPECT_FALSE(std::filesystem::exists(tree / "his.dat.tmp-k1lled"));
    EXPECT_EQ(tableOf(tree.read("his.dat"))[4], (samples::Score{savedName, 10})) << "the new entry is saved";
}

// A table the player may write but not read (mode 0200; or, under the super-user, a
// root-owned file of mode 0622 in the player's writable folder): the game says it
// cannot read it, and the save is refused rather than putting one entry in place of
// the five it could not see.
TEST(UnreadableHighscoreFile, IsReportedAndNeverOverwritten) {
    const struct {
        const char* name;
        bool rootsFile;
    } cases[] = {{"write-only", false}, {"root's, 0622", true}};
    for (const auto& c : cases) {
        if (c.rootsFile && ::geteuid() != 0) continue;  // only the super-user can give a file to root
        SCOPED_TRACE(c.name);
        DataTree tree;
        tree.write("level/level1.dat", quickScoreLevel());
        const std::string bytes = fullFile();
        tree.write("his.dat", bytes);
        testing_support::handToPlayer(tree.path());
        if (c.rootsFile) {
            ASSERT_EQ(::chown((tree / "his.dat").c_str(), 0, 0), 0);
            std::filesystem::permissions(tree / "his.dat", std::filesystem::perms(0622));
        } else {
            std::filesystem::permissions(tree / "his.dat", std::filesystem::perms::owner_write);
        }
        RunOptions options = runFor(ListRunMs);
        options.asPlayer = true;
        const Outcome outcome = runGame(tree.path(), saveThenQuit(), options);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
        EXPECT_EQ(outcome.messages(), (Messages{{"Error", TableUnreadable}, {"Error", SaveFailed}}));
        std::filesystem::permissions(tree / "his.dat", std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
        EXPECT_EQ(tree.read("his.dat"), bytes);
        EXPECT_EQ(dumpedTable(outcome)[0], (samples::Score{savedName, 10})) << "the entry stays in memory";
    }
}

// his.dat a FIFO: the game neither hangs on the list nor on the save; it says once
// that it cannot read the table, refuses the save, and the FIFO stays a FIFO.
TEST(UnreadableHighscoreFile, AFifoInItsPlaceNeitherBlocksNorIsReplaced) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    ASSERT_EQ(::mkfifo((tree / "his.dat").c_str(), 0644), 0);
    const Outcome outcome = runGame(tree.path(), saveThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), ListRunMs);
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", TableUnreadable}, {"Error", SaveFailed}}));
    EXPECT_TRUE(std::filesystem::is_fifo(tree / "his.dat"));
}

// his.dat a link to a device: the save shows its box and the device stays a device.
// Under the super-user the device is a node of the zero device made in the tree (the
// game could replace it); otherwise the link points at /dev/zero itself.
TEST(UnwritableHighscoreFile, ALinkToADeviceIsLeftAlone) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    const bool ownNode = ::geteuid() == 0 && ::mknod((tree / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    const std::filesystem::path device = ownNode ? tree / "zero" : std::filesystem::path("/dev/zero");
    std::filesystem::create_symlink(device, tree / "his.dat");
    const Outcome outcome = runGame(tree.path(), saveThenQuit(), runFor(ListRunMs));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", TableUnreadable}, {"Error", SaveFailed}}));
    EXPECT_TRUE(std::filesystem::is_character_file(device));
    EXPECT_TRUE(std::filesystem::is_symlink(tree / "his.dat"));
}

// A folder the player may not write, a table the player may: the save goes into the
// file itself. When the disk takes not even the table's second byte, the old table
// stays whole (it is never cut first) and the save shows its box.
TEST(UnwritableHighscoreFile, InPlaceSaveThatFailsKeepsTheOldTable) {
    DataTree tree;
    tree.write("level/level1.dat", quickScoreLevel());
    const std::string bytes = fullFile();
    tree.write("his.dat", bytes);
    testing_support::handToPlayer(tree.path());
    std::filesystem::permissions(tree.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    RunOptions options = runFor(ListRunMs);
    options.asPlayer = true;
    options.fileSizeLimit = 1;
    const Outcome outcome = runGame(tree.path(), saveThenQuit(), options);
    std::filesystem::permissions(tree.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_EQ(outcome.messages(), (Messages{{"Error", SaveFailed}}));
    EXPECT_EQ(tree.read("his.dat"), bytes);
}

// Two copies of the game on one table save their names at the same moment, many
// times over: both names are in the table every time, and neither copy shows a box.
TEST(SharedHighscoreFile, TwoCopiesSavingAtOnceKeepBothEntries) {
    Script first = saveThenQuit();
    Script second;
    second.toMenu().startGame(1000).press(5000, "Escape").press(6000, "Up").press(7000, "Return");
    second.showList(9000).press(12000, "Escape").press(14000, "Escape");
    constexpr int Rounds = 25;
    int lost = 0;
    for (int round = 0; round < Rounds; ++round) {
        DataTree tree;
        tree.write("level/level1.dat", quickScoreLevel());
        Outcome outcomes[2];
        std::thread other([&] { outcomes[1] = runGame(tree.path(), second, runFor(ListRunMs)); });
        outcomes[0] = runGame(tree.path(), first, runFor(ListRunMs));
        other.join();
        for (const Outcome& outcome : outcomes) {
            ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
            EXPECT_EQ(outcome.messages(), Messages{}) << "round " << round;
        }
        const std::vector<samples::Score> saved = tableOf(tree.read("his.dat"));
        const auto holds = [&](const std::string& name) {
            return std::count(saved.begin(), saved.end(), samples::Score{name, 10}) == 1;
        };
        lost += !holds(savedName) + !holds("B" + std::string(26, ' '));
    }
    EXPECT_EQ(lost, 0) << "entries lost in " << Rounds << " rounds";
}

}  // namespace
}  // namespace badinput
