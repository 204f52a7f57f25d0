// SPDX-License-Identifier: GPL-3.0-or-later
// The real main loop, driven through the headless game: start-up messages, the key
// commands and the clock's wrap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

using testing_support::RunResult;
using testing_support::TempDir;
using testing_support::runHeadless;

// The game's texts as the dump writes them, in UTF-8.
const std::string missingSounds =
    "Fehler beim Initialisieren der Sounds. Diese m\xC3\xBCsssen vollst\xC3\xA4ndig im Verzeichnis \"media\" "
    "enthalten sein!";

int countCalls(const nlohmann::json& sounds, const std::string& call) {
    int count = 0;
    for (const auto& sound : sounds) count += sound.at("call") == call;
    return count;
}

TEST(Scenario, AnEmptyDataTreeReportsTheSoundsThenThePictures) {
    testing_support::EmptyDataTree data;
    const RunResult run = runHeadless({"--run-ms", "3000", "--seed", "1"}, "", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    const auto& messages = run.dump.at("messages");
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].at("caption"), "Fehler");
    EXPECT_EQ(messages[0].at("text"), missingSounds);
    for (std::size_t i = 1; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].at("caption"), "Error") << i;
        EXPECT_EQ(messages[i].at("text"), "Fehler beim Laden des Bildes") << i;
    }
    EXPECT_EQ(run.dump.at("timeMs"), 3000);
    EXPECT_GT(run.dump.at("flips").get<int>(), 100) << "the screens flip at the display's pace";
    EXPECT_EQ(run.dump.at("playFrames"), 0);
}

TEST(Scenario, EscapeLeavesTheLogosAndQuitsFromTheMenu) {
    testing_support::EmptyDataTree data;
    const RunResult run = runHeadless({"--run-ms", "60000"}, "100 press Escape\n600 press Escape\n", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    // The game ended by itself, 100 ms after the second Esc, at the latest one refresh late.
    const int ended = run.dump.at("timeMs");
    EXPECT_GE(ended, 700);
    EXPECT_LT(ended, 700 + 17 + 17);
    EXPECT_EQ(run.dump.at("screenState"), 6);
    // Each Esc stops the sound; in the menu it stops it once more before the window goes.
    const auto& sounds = run.dump.at("sounds");
    EXPECT_EQ(countCalls(sounds, "stopAll"), 3);
}

// Esc, F1 and F3 act on a press. Esc held for two seconds in the logos leads to the
// menu, and its repeats must not go on to quit from there.
TEST(Scenario, HeldEscapeLeavesTheLogosOnceAndDoesNotQuit) {
    testing_support::EmptyDataTree data;
    const RunResult run = runHeadless({"--run-ms", "3000"}, "100 down Escape\n2100 up Escape\n", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_EQ(run.dump.at("screenState"), 6);
    EXPECT_EQ(run.dump.at("timeMs"), 3000) << "the game ran until the end of the run";
    EXPECT_EQ(countCalls(run.dump.at("sounds"), "stopAll"), 1);
}

TEST(Scenario, F1ShowsThePauseBox) {
    testing_support::EmptyDataTree data;
    const RunResult run = runHeadless({"--run-ms", "1000"}, "300 press F1\n", data.path());
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    int pauses = 0;
    for (const auto& message : run.dump.at("messages")) {
        if (message.at("text") == "Pause") {
            EXPECT_EQ(message.at("caption"), "Error");
            ++pauses;
        }
    }
    EXPECT_EQ(pauses, 1);
}

TEST(Scenario, TheClockWrapChangesNothing) {
    testing_support::EmptyDataTree data;
    const std::string script = "100 press Escape\n400 press F1\n";
    const RunResult plain = runHeadless({"--run-ms", "3000", "--seed", "5"}, script, data.path());
    const RunResult wrapped =
        runHeadless({"--run-ms", "3000", "--seed", "5", "--clock-start", "4294966296"}, script, data.path());
    ASSERT_TRUE(plain.dump.is_object()) << plain.output;
    ASSERT_TRUE(wrapped.dump.is_object()) << wrapped.output;
    for (const char* key : {"screenState", "screenStep", "flips", "timeMs", "messages", "playFrames", "score"}) {
        EXPECT_EQ(plain.dump.at(key), wrapped.dump.at(key)) << key;
    }
}

TEST(Scenario, PlayRunsTheSameAcrossTheClockWrap) {
    ASSERT_TRUE(std::filesystem::exists(testing_support::builtData() / "bilder")) << "the data tree is built first";
    // Into the menu, a new game, then steering; the clock wraps three seconds in, in play.
    const std::string script = "100 press Escape\n600 press Return\n2000 down Left\n2600 up Left\n3500 down Right\n"
                               "3900 up Right\n";
    // At a refresh of 1000 Hz the 12 ms play clock, not the display, sets the pace.
    const auto run = [&](std::uint32_t clockStart) {
        TempDir data;
        testing_support::copyBuiltData(data.path());
        return runHeadless({"--run-ms", "8000", "--seed", "11", "--refresh", "1000", "--clock-start",
                            std::to_string(clockStart)},
                           script, data.path());
    };
    const RunResult plain = run(1000000);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_TRUE(plain.dump.is_object()) << plain.output;
    EXPECT_EQ(plain.dump.at("screenState"), 0) << "the game is in play";
    EXPECT_GT(plain.dump.at("playFrames").get<int>(), 200);
    // The wrap falls at every phase of the flip clock once: the same frames, the same
    // state and the same sound calls at the same moments.
    for (std::uint32_t phase = 0; phase < 14; ++phase) {
        const RunResult wrapped = run(0xFFFFFFFFu - 2999u + phase);
        ASSERT_TRUE(wrapped.dump.is_object()) << wrapped.output;
        EXPECT_EQ(wrapped.dump, plain.dump) << "phase " << phase;
    }
}

}  // namespace
