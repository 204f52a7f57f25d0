// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built program: its exit status, its messages and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "launch/state_dump.h"
#include "platform/bitmap.h"
#include "platform/headless/headless_backend.h"
#include "play/game.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

// Starts the built program through the shell and judges it by exit status, output and files, then
// checks stateDump directly on a game made in the test. The helper run collects one start in a
// ProgramRun, with the caller's folder as the current directory. The option tests look at refusals
// and printed texts, while the later ones let the headless game run and read its dump and
// pictures. The last test needs no process, so it can set fields and clock values by hand.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program in directory with the arguments; stdout and stderr kept apart.
ProgramRun run(const std::vector<std::string>& arguments, const fs::path& directory) {
    testing_support::TempDir scratch;
    std::string command = "cd " + shellQuote(directory.string()) + " && " + shellQuote(KNODDEL_BINARY);
    for (const auto& a : arguments) command += " " + shellQuote(a);
    // Both streams go to a scratch folder and not to the directory under test, so the run leaves
    // nothing there but what the program writes itself.
    command += " 2>" + shellQuote((scratch / "err").string()) + " >" + shellQuote((scratch / "out").string());
    ProgramRun result;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code has to be unpacked; -1 stands
    // for a command that did not exit normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(scratch / "out");
    result.err = readFile(scratch / "err");
    return result;
}

// Counts line ends, not pieces of text: "a\n" is one line, but "a" without its newline is none. A
// message therefore has to end its line to count.
int lines(const std::string& text) {
    int count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

}  // namespace

TEST(Launch, BadOptionsExitWithStatusTwoAndOneLine) {
    testing_support::TempDir dir;
    dir.write("keys.txt", "100 down Left\nnonsense\n");
    // Each row fails for a different reason: a number that is no number, a level past the last, a
    // missing folder, a bad script line, a missing script, and two options that exclude each
    // other.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--run-ms", "soon"},
        {"--start-level", "15"},
        {"--headless", "--data", (dir / "missing").string()},
        {"--headless", "--input", "keys.txt"},           // line 2 is no event
        {"--headless", "--input", "no-such-keys.txt"},
        {"--headless", "--window"},
    };
    for (const auto& arguments : cases) {
        const ProgramRun result = run(arguments, dir.path());
        EXPECT_EQ(result.exitCode, 2) << arguments[0] << " " << result.err;
        EXPECT_EQ(lines(result.err), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(fs::exists(dir / "his.dat")) << "nothing ran";
    }
}

// An option the game does not know at all is answered with the usage, so the player
// sees what there is.
TEST(Launch, UnknownOptionsExitWithStatusTwoAndTheUsage) {
    testing_support::TempDir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--no-such-option"}, {"level3"}, {"--window", "-f"}}) {
        const ProgramRun result = run(arguments, dir.path());
        EXPECT_EQ(result.exitCode, 2) << arguments[0];
        // With a start position of 0, rfind looks only at the beginning of the text, so this asks
        // that the message start with the program's name.
        EXPECT_EQ(result.err.rfind("knoddel: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: knoddel"), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(Launch, HelpNamesEveryOption) {
    testing_support::TempDir dir;
    const ProgramRun result = run({"--help"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    // F11 and XDG_DATA_HOME are no options, but a key and an environment variable the help has to
    // mention as well.
    for (const char* option : {"--headless", "--data", "--input", "--run-ms", "--seed", "--clock-start", "--refresh",
                               "--dump", "--screenshot", "--window", "--integer-scale", "--start-level", "--help",
                               "--version", "F11", "XDG_DATA_HOME"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

TEST(Launch, VersionPrintsOneLineAndRunsNothing) {
    testing_support::TempDir dir;
    const ProgramRun result = run({"--version"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, std::string("knoddel ") + KNODDEL_VERSION + "\n");
    EXPECT_TRUE(result.err.empty()) << result.err;
}

TEST(Launch, HeadlessRunWritesDumpAndScreenshotsBesideTheCaller) {
    testing_support::EmptyDataTree data;
    testing_support::TempDir caller;
    caller.write("keys.txt", "# nothing but a wait\n");
    // The ending of the name chooses the picture format, so the same run is made once for each.
    for (const char* shot : {"shot.png", "shot.bmp"}) {
        SCOPED_TRACE(shot);
        const ProgramRun result = run({"--headless", "--data", data.path().string(), "--run-ms", "700", "--input", "keys.txt",
                                "--dump", "dump.json", "--screenshot", shot},
                               caller.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The relative names are the caller's, not the data directory's.
        ASSERT_TRUE(fs::exists(caller / "dump.json"));
        ASSERT_TRUE(fs::exists(caller / shot));
        const std::string picture = readFile(caller / shot);
        if (std::string(shot).ends_with(".png")) {
            EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
        } else {
            platform::DecodedBitmap bitmap;
            ASSERT_TRUE(platform::decodeBitmap(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size(), bitmap));
            EXPECT_EQ(bitmap.width, 800);
            EXPECT_EQ(bitmap.height, 600);
        }
    }
    // Both runs write the same dump name, so this reads the one left by the second run.
    const nlohmann::json dump = nlohmann::json::parse(readFile(caller / "dump.json"));
    const std::vector<std::string> keys = {
        "screenState", "screenStep", "level",     "score",    "lives",      "ballX",   "ballY",
        "ballColour",  "ballUp",     "stonesLeft", "timeLeft", "hitFrames", "killSteps", "pushSteps",
        "grid",        "highscores", "playFrames", "flips",   "timeMs",     "messages", "sounds", "highscoreFile"};
    // Both lists are sorted before they are compared, so the order of the keys does not matter
    // here, but a key added to the dump or dropped from it fails the test until the list above is
    // changed too.
    std::vector<std::string> found;
    for (const auto& item : dump.items()) found.push_back(item.key());
    std::sort(found.begin(), found.end());
    std::vector<std::string> wanted = keys;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(found, wanted);

    EXPECT_EQ(dump["highscoreFile"], "his.dat") << "a writable data directory keeps the table beside the data";
    ASSERT_EQ(dump["grid"].size(), 19u);
    for (const auto& column : dump["grid"]) EXPECT_EQ(column.size(), 19u);
    ASSERT_EQ(dump["highscores"].size(), 5u);
    EXPECT_EQ(dump["killSteps"].size(), 5u);
    EXPECT_EQ(dump["pushSteps"].size(), 2u);
    // 700 ms of a 60 Hz display: the run ends at the close, the flips went on until then.
    EXPECT_GE(dump["timeMs"].get<int>(), 700);
    EXPECT_LT(dump["timeMs"].get<int>(), 800);
    EXPECT_GE(dump["flips"].get<int>(), 1);
    // 700 * 60 / 1000 is 42 whole frames, and one more is allowed for a flip at the edge of the
    // run, which makes 43 the most.
    EXPECT_LE(dump["flips"].get<int>(), 700 * 60 / 1000 + 1);
    // An empty data directory: the game says what is missing, in UTF-8.
    ASSERT_FALSE(dump["messages"].empty());
    // One box with the word is enough, since other messages about missing files may stand before
    // or after it. C3 BC is the UTF-8 form of the u with two dots.
    bool sawSoundBox = false;
    for (const auto& message : dump["messages"]) {
        if (message["text"].get<std::string>().find("m\xC3\xBCsssen") != std::string::npos) sawSoundBox = true;
    }
    EXPECT_TRUE(sawSoundBox);
}

TEST(Launch, SameInputsSameRun) {
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    testing_support::TempDir shots;
    // Times are in milliseconds from the start of the run. Left goes down at 7000 and is not let
    // go, so it is still held when the run ends at 9000.
    const std::string script = "3000 press Return\n3500 press Escape\n6000 press Return\n7000 down Left\n";
    std::vector<testing_support::RunResult> runs;
    for (const char* shot : {"first.bmp", "second.bmp"}) {
        runs.push_back(testing_support::runHeadless(
            {"--run-ms", "9000", "--seed", "7", "--screenshot", (shots / shot).string()}, script, data.path()));
        ASSERT_EQ(runs.back().exitCode, 0) << runs.back().output;
        ASSERT_FALSE(runs.back().dump.is_null());
    }
    EXPECT_EQ(runs[0].dump, runs[1].dump);
    const std::string first = readFile(shots / "first.bmp");
    // A 54-byte header and three bytes for each pixel make 1,440,054 bytes. A row of 2400 bytes
    // divides by four, so the format adds no padding.
    EXPECT_EQ(first.size(), 54u + 800 * 600 * 3);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print more than a megabyte of picture
    // bytes on a difference.
    EXPECT_TRUE(first == readFile(shots / "second.bmp")) << "the last pictures differ";
}

// Escape leaves the logos for the menu, whose first button starts a game.
TEST(Launch, StartLevelReachesTheGame) {
    testing_support::TempDir data;
    testing_support::copyBuiltData(data.path());
    for (int level : {1, 5, 14}) {
        // Return comes at 2000 and the run ends at 2600, which leaves 600 ms for the level to
        // start and count at least one play frame.
        const auto result = testing_support::runHeadless(
            {"--run-ms", "2600", "--start-level", std::to_string(level)}, "1000 press Escape\n2000 press Return\n",
            data.path());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_GT(result.dump["playFrames"].get<int>(), 0) << level;
        EXPECT_EQ(result.dump["level"], level);
    }
}

TEST(StateDump, FieldsAndTexts) {
    platform::HeadlessOptions options;
    options.clockStart = 0xFFFFFFF0u;  // the sound times count from the start across the wrap
    platform::HeadlessBackend backend{options};
    platform::install(backend.services());
    auto game = std::make_unique<Game>();
    // Recording has to be on before stopAll below, or the dump would have no sound entry to check.
    game->sound.recordCalls();
    game->setScreenState(ScreenPlay);
    game->score = 1234;
    game->killSteps[4] = 9;
    // The two cells mirror each other and hold different stones, so a dump that swapped columns
    // and rows would fail.
    game->grid[3][5] = StoneWall;  // column 3, row 5
    game->grid[5][3] = StoneDeath;
    const char name[] = "J\xF6rg\0rest";
    // Copies all of the array, including the bytes after the inner zero, so the dump has to stop
    // at the first zero and give four letters. The single byte F6 comes out as C3 B6.
    std::memcpy(game->highscores[1].name, name, sizeof name);
    game->highscores[1].score = 500;
    // The name fills its field to the last byte, so the dump must stop at the field's size of 32
    // and not search on for a zero.
    std::memset(game->highscores[2].name, 'A', sizeof game->highscores[2].name);  // no zero byte at all
    game->playFrames = 77;
    backend.services().dialogs->messageBox("M\xFChle Lauka", "Error");
    // The clock starts 16 ms before its 32-bit wrap, so this wakes it at 24. Unsigned subtraction
    // of the start still gives the 40 ms expected below.
    backend.services().clock->sleepUntil(0xFFFFFFF0u + 40);
    game->sound.stopAll();

    const nlohmann::ordered_json dump = stateDump(*game, backend);
    EXPECT_EQ(dump["screenState"], ScreenPlay);
    EXPECT_EQ(dump["score"], 1234);
    EXPECT_EQ(dump["killSteps"][4], 9);
    EXPECT_EQ(dump["grid"][3][5], StoneWall);
    EXPECT_EQ(dump["grid"][5][3], StoneDeath);
    EXPECT_EQ(dump["highscores"][1]["name"], "J\xC3\xB6rg");
    EXPECT_EQ(dump["highscores"][1]["score"], 500);
    EXPECT_EQ(dump["highscores"][2]["name"], std::string(32, 'A'));
    EXPECT_EQ(dump["playFrames"], 77);
    ASSERT_EQ(dump["messages"].size(), 1u);
    EXPECT_EQ(dump["messages"][0]["text"], "M\xC3\xBChle Lauka");
    EXPECT_EQ(dump["messages"][0]["caption"], "Error");
    ASSERT_EQ(dump["sounds"].size(), 1u);
    EXPECT_EQ(dump["sounds"][0]["timeMs"], 40);
    EXPECT_EQ(dump["sounds"][0]["call"], "stopAll");
    EXPECT_EQ(dump["sounds"][0]["id"], 0);
    // This holds only with ordered_json, which keeps the order of insertion; plain json sorts its
    // keys and would begin with ballColour.
    EXPECT_EQ(dump.begin().key(), "screenState") << "keys in the order of the record";
    // The game goes first, while the services it was made with are still installed. They are then
    // cleared, because they belong to the backend, which ends with this test.
    game.reset();
    platform::install({});
}
