// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line: --edit and --input take a regular file of a sane
// size and refuse anything else (a folder, a FIFO, a device, a huge file) with one
// message naming it and status 2, before anything runs and without waiting on it. The
// editor opens any regular file as the game's level reader reads it and lists the
// reader's faults among its findings; every cell it then holds is one a file can hold.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badinput/scenario.h"
#include "support/test_support.h"

namespace badinput {
namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runHeadless;
using testing_support::TempDir;

enum class Place { Folder, Fifo, Device, Huge };

struct RefusedPath {
    const char* name;
    Place place;
    const char* says;
};

fs::path make(const TempDir& dir, Place place) {
    switch (place) {
        case Place::Folder: fs::create_directory(dir / "folder"); return dir / "folder";
        case Place::Fifo: ::mkfifo((dir / "fifo").c_str(), 0600); return dir / "fifo";
        case Place::Device: return "/dev/zero";
        case Place::Huge: dir.write("huge", std::string(32u << 20, '0')); return dir / "huge";
    }
    return {};
}

const RefusedPath refusedPaths[] = {
    {"Folder", Place::Folder, "is not a regular file"},
    {"Fifo", Place::Fifo, "is not a regular file"},
    {"Device", Place::Device, "is not a regular file"},
    {"Huge", Place::Huge, "is larger than"},
};

void PrintTo(const RefusedPath& path, std::ostream* out) { *out << path.name; }

class RefusedOnTheCommandLine : public ::testing::TestWithParam<RefusedPath> {};

TEST_P(RefusedOnTheCommandLine, EditAndInputSayWhyAndExitWithTwo) {
    TempDir dir;
    const fs::path path = make(dir, GetParam().place);
    ASSERT_TRUE(fs::exists(path));
    for (const char* option : {"--edit", "--input"}) {
        const RunResult run = runHeadless({option, path.string(), "--run-ms", "2000"});
        EXPECT_EQ(run.exitCode, 2) << option << ": " << run.output;
        EXPECT_NE(run.output.find(path.string() + " " + GetParam().says), std::string::npos) << option << ": " << run.output;
        EXPECT_TRUE(run.dump.is_null()) << option << ": nothing ran";
    }
    // What was there is left alone.
    if (GetParam().place == Place::Huge) {
        EXPECT_EQ(fs::file_size(path), 32u << 20);
    }
    if (GetParam().place == Place::Folder) {
        EXPECT_TRUE(fs::is_empty(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedOnTheCommandLine, ::testing::ValuesIn(refusedPaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct EditedFile {
    const char* name;
    std::string (*bytes)();
    const char* status;  // the editor's status line after the load, UTF-8
};

const EditedFile editedFiles[] = {
    {"Empty", [] { return std::string(); }, "bad.dat, Zeile 1: Die Datei ist leer"},
    {"RandomBytes", [] { return randomBytes(700, 1); }, "bad.dat, Zeile 1: Die Steinzahl ist negativ (-21)"},
    {"BallFarOutside", [] { return std::string("\x28\x05\xFF\xFF\x00", 5); },
     "bad.dat, Zeile 1: Der Ball startet au\u00dferhalb des Spielfelds"},
    // Every row ends after its first cell: column 17 is never read.
    {"RowsOfOneCell",
     [] {
         std::string bytes("\x28\x05\x28\x28\x00", 5);
         for (int row = 0; row < 17; ++row) bytes += "=~";
         return bytes;
     },
     "Geladen: bad.dat"},
};

void PrintTo(const EditedFile& file, std::ostream* out) { *out << file.name; }

class EditedBadFile : public ::testing::TestWithParam<EditedFile> {};

TEST_P(EditedBadFile, OpensWithTheReadersFindingsAndQuits) {
    TempDir dir;
    const std::string bytes = GetParam().bytes();
    dir.write("bad.dat", bytes);
    // Two Esc: the editor asks once before it leaves a level it has not saved.
    const RunResult run = runHeadless({"--edit", (dir / "bad.dat").string(), "--run-ms", "3000"},
                                      "300 press Escape\n600 press Escape\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_LT(run.dump["timeMs"].get<int>(), 3000) << "Esc ended the editor";
    EXPECT_EQ(run.dump["editor"]["status"], std::string(GetParam().status));

    // The level as it would be saved has errors to mend, listed first.
    const auto& findings = run.dump["findings"];
    ASSERT_FALSE(findings.empty());
    EXPECT_TRUE(findings[0]["error"].get<bool>()) << findings;
    // Every cell as a file can hold it: a value character's code minus 48.
    for (const auto& column : run.dump["editGrid"])
        for (const auto& cell : column) {
            const int value = cell.get<int>();
            ASSERT_GE(value, -128 - '0') << run.dump["editGrid"];
            ASSERT_LE(value, 127 - '0') << run.dump["editGrid"];
        }
    EXPECT_EQ(readFile(dir / "bad.dat"), bytes) << "nothing saved";
}

INSTANTIATE_TEST_SUITE_P(Files, EditedBadFile, ::testing::ValuesIn(editedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace badinput
