// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_machine.h"
#include "sound/sound_system.h"

namespace {

const std::string shortText =
    "Fehler beim Initialisieren der Sounds. Diese m\xFCsssen vollst\xE4ndig im Verzeichnis \"media\" enthalten sein!";
const std::string longText = shortText + " Bitte installieren Sie das Spiel erneut.";

const char* const expectedFiles[SoundSlots] = {"intro3.sfx", "game5.sfx",  "intro4.sfx", "extro1.sfx",
                                               "game4.sfx",  "game1.sfx",  "game2.sfx",  "game3.sfx",
                                               "game6.sfx",  "intro1.sfx", "intro2.sfx", "game7.sfx"};

TEST(SoundSystem, LoadsAllTwelveInOrderFromMedia) {
    fake::Machine machine;
    SoundSystem sound;
    EXPECT_TRUE(sound.available());
    EXPECT_TRUE(sound.load());
    ASSERT_EQ(machine.audio.loads.size(), 12u);
    for (int slot = 0; slot < SoundSlots; ++slot) {
        EXPECT_EQ(machine.audio.loads[slot], std::string("media/") + expectedFiles[slot]);
        EXPECT_TRUE(sound.slotLoaded(slot));
    }
    EXPECT_TRUE(machine.boxes().empty());
}

TEST(SoundSystem, EachNumberPlaysItsOwnFile) {
    fake::Machine machine;
    SoundSystem sound;
    ASSERT_TRUE(sound.load());
    struct Case {
        bool music;
        int id;
        const char* file;
    };
    const Case cases[] = {{false, 1, "game5.sfx"},  {false, 2, "game4.sfx"},  {false, 3, "game1.sfx"},
                          {false, 4, "game2.sfx"},  {false, 5, "game3.sfx"},  {false, 6, "game6.sfx"},
                          {false, 7, "intro1.sfx"}, {false, 8, "intro2.sfx"}, {true, 1, "intro3.sfx"},
                          {true, 2, "intro4.sfx"},  {true, 3, "extro1.sfx"},  {true, 4, "game7.sfx"}};
    for (const Case& c : cases) {
        machine.audio.calls.clear();
        if (c.music) sound.playMusic(c.id);
        else sound.playEffect(c.id);
        ASSERT_EQ(machine.audio.calls.size(), 1u);
        const auto& call = machine.audio.calls[0];
        EXPECT_EQ(call.call, c.music ? "music" : "effect");
        EXPECT_EQ(machine.audio.fileOf(call.handle), std::string("media/") + c.file);
        EXPECT_EQ(call.repeats, c.music ? 200 : 0);
    }
    machine.audio.calls.clear();
    for (int id : {-1, 0, 9, 100}) sound.playEffect(id);
    for (int id : {-1, 0, 5, 12}) sound.playMusic(id);
    EXPECT_TRUE(machine.audio.calls.empty());
    sound.stopAll();
    ASSERT_EQ(machine.audio.calls.size(), 1u);
    EXPECT_EQ(machine.audio.calls[0].call, "stopAll");
}

TEST(SoundSystem, LoadingStopsAtTheFirstMissingFileWithOneBox) {
    struct Case {
        std::vector<int> missing;
        int failedSlot;
        const std::string* text;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, &shortText},  // an empty media folder
        {{5}, 5, &shortText},
        {{10}, 10, &shortText},
        {{7, 11}, 7, &shortText},
        {{11}, 11, &longText},
    };
    for (const Case& c : cases) {
        fake::Machine machine;
        for (int slot : c.missing) machine.audio.failing.push_back(std::string("media/") + expectedFiles[slot]);
        SoundSystem sound;
        EXPECT_FALSE(sound.load()) << c.failedSlot;
        ASSERT_EQ(machine.boxes().size(), 1u) << c.failedSlot;
        EXPECT_EQ(machine.boxes()[0].text, *c.text) << c.failedSlot;
        EXPECT_EQ(machine.boxes()[0].caption, "Fehler");
        EXPECT_EQ(machine.log().debugText, "") << "the sound box writes no debug line";
        for (int slot = 0; slot < SoundSlots; ++slot)
            EXPECT_EQ(sound.slotLoaded(slot), slot < c.failedSlot) << "slot " << slot << " after a failure at " << c.failedSlot;
        EXPECT_EQ(machine.audio.loads.size(), static_cast<std::size_t>(c.failedSlot));
        // A sound whose slot stayed empty plays nothing.
        machine.audio.calls.clear();
        sound.playMusic(MusicGame);
        EXPECT_TRUE(machine.audio.calls.empty());
    }
}

TEST(SoundSystem, WithoutAudioEverythingIsSilentAndQuiet) {
    fake::Machine machine;
    platform::Services services = platform::services();
    services.audio = nullptr;
    platform::install(services);
    {
        SoundSystem sound;
        EXPECT_FALSE(sound.available());
        EXPECT_FALSE(sound.load());
        sound.playEffect(EffectBounce);
        sound.playMusic(MusicMenu);
        sound.stopAll();
    }
    EXPECT_TRUE(machine.boxes().empty());
    EXPECT_TRUE(machine.audio.calls.empty());
}

// The recording audio numbers its handles from 100, so a recorded number can only be
// the game's own, never a handle.
TEST(SoundSystem, RecordsTheCallsThatReachTheAudioInGameNumbers) {
    fake::Machine machine({.clockStart = 5000});
    machine.audio.failing.push_back("media/intro1.sfx");  // slot 9: effect 7 and all after stay empty
    SoundSystem sound;
    sound.load();
    sound.playEffect(EffectBounce);  // before recording is asked for
    sound.recordCalls();
    sound.playEffect(EffectBounce);
    sound.playEffect(EffectStoryJump);  // not loaded: no call, no record
    sound.playEffect(9);
    machine.waitUntil(5012);
    sound.playMusic(MusicEnding);
    sound.playMusic(MusicGame);  // slot 11, not loaded
    sound.stopAll();
    const struct {
        std::uint32_t time;
        SoundSystem::Call::Kind kind;
        int id;
    } expected[] = {{5000, SoundSystem::Call::Kind::Effect, EffectBounce},
                    {5012, SoundSystem::Call::Kind::Music, MusicEnding},
                    {5012, SoundSystem::Call::Kind::StopAll, 0}};
    ASSERT_EQ(sound.calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(sound.calls()[i].time, expected[i].time) << i;
        EXPECT_EQ(sound.calls()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(sound.calls()[i].id, expected[i].id) << i;
    }
    EXPECT_EQ(machine.audio.calls.size(), 4u) << "the call before the recording, and the three recorded";

    SoundSystem unrecorded;
    unrecorded.load();
    unrecorded.playEffect(EffectBounce);
    unrecorded.stopAll();
    EXPECT_TRUE(unrecorded.calls().empty()) << "a played game keeps no record";
}

TEST(SoundSystem, TheTeardownStops) {
    fake::Machine machine;
    {
        SoundSystem sound;
        sound.load();
        sound.playMusic(MusicLogos);
        machine.audio.calls.clear();
    }
    ASSERT_EQ(machine.audio.calls.size(), 1u);
    EXPECT_EQ(machine.audio.calls[0].call, "stopAll");
}

}  // namespace
