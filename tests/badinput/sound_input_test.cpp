// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged sound files: loading stops at the first bad one with its one box, the
// sounds from there on stay silent, and the game plays on.
#include <gtest/gtest.h>

#include "badinput/sample_files.h"
#include "badinput/scenario.h"

namespace badinput {
namespace {

std::string validSound() { return samples::waveFile(samples::makeWaveSample(1, 22050, 16, 200)); }

struct SoundCase {
    const char* name;
    const char* file;  // in media/
    int slot;          // its load slot
    std::string (*bytes)();
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

const SoundCase soundCases[] = {
    {"FirstCutInItsSamples", "intro3.sfx", 0, [] { std::string b = validSound(); return b.substr(0, b.size() - 11); }},
    {"FirstIsAPicture", "intro3.sfx", 0, [] { return samples::bitmapFile(samples::makeBitmapSample(4, 4, 24)); }},
    {"FirstIsEmpty", "intro3.sfx", 0, [] { return std::string(); }},
    {"EffectOfRandomBytes", "game4.sfx", 4, [] { return "RIFF" + randomBytes(3000, 31); }},
    {"EffectOfFloatSamples", "game4.sfx", 4, [] {
         samples::WaveSample wave = samples::makeWaveSample(1, 22050, 16, 50);
         std::string b = samples::waveFile(wave);
         b[20] = 3;  // IEEE float: not a format the game plays
         return b;
     }},
    {"EffectHeaderOnly", "game4.sfx", 4, [] { return validSound().substr(0, 12); }},
    {"GameMusicCutInItsHeader", "game7.sfx", 11, [] { return validSound().substr(0, 30); }},
    {"GameMusicClaimsFourGigabytes", "game7.sfx", 11, [] {
         std::string b = validSound();
         samples::set32(b, 40, 0xFFFFFFF0u);  // the data chunk's size
         return b;
     }},
};

// A game, then Esc to the highscores, the menu and out.
Script startThenQuit() {
    Script script;
    script.toMenu().startGame(1500);
    for (std::uint32_t at = 6000; at <= 12000; at += 2000) script.press(at, "Escape");
    return script;
}

class BrokenSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(BrokenSound, OneBoxAndTheGamePlaysOn) {
    const SoundCase& sound = GetParam();
    DataTree tree;
    tree.write(std::string("media/") + sound.file, sound.bytes());
    const auto before = tree.snapshot();
    const Outcome outcome = runGame(tree.path(), startThenQuit(), runFor(30000));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_LT(outcome.timeMs(), 30000u);
    EXPECT_GT(outcome.dump["playFrames"].get<int>(), 0);
    const char* text = sound.slot == 11 ? GameMusicMissing : SoundsMissing;
    EXPECT_EQ(outcome.messages(), (Messages{{"Fehler", text}}));
    // The sound loader's box is a box only: nothing on the debug output.
    EXPECT_EQ(outcome.errors.find("Initialisieren"), std::string::npos);

    // The failing slot and all after it are empty: the game music (slot 11) never
    // plays, and with the first slot gone nothing plays at all.
    for (const auto& call : outcome.dump["sounds"]) {
        const std::string kind = call["call"];
        if (sound.slot == 0) {
            EXPECT_EQ(kind, "stopAll");
        }
        if (kind == "music") {
            EXPECT_NE(call["id"].get<int>(), 4);
        }
    }
    EXPECT_EQ(tree.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSound, ::testing::ValuesIn(soundCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace badinput
