// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-process world for the screen tests: the test machine (the headless backend
// with the recording text writer and audio), a temporary working directory with
// flat-coloured test pictures, and the one Game, driven pass by pass through the
// real dispatch.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "play/game.h"
#include "support/fake_machine.h"
#include "support/recording_services.h"
#include "support/test_support.h"

namespace screens_test {

using testing_support::RecordingAudio;
using testing_support::RecordingText;
using testing_support::SoundCall;
using testing_support::TextCall;

// The flat colours of the test pictures: never black, white, grey or magenta.
enum : platform::Pixel {
    MenuBackgroundColour = 0x204060,
    GreetingColour = 0x30A050,
    ButtonHighlightColour = 0xE0C020,  // frame 0 of every button
    ButtonNormalColour = 0x6070E0,     // frame 1
    FirstLogoColour = 0xC03030,
    SecondLogoColour = 0x3030C0,
    IntroPictureColour = 0x40A0A0,
    HoleColour = 0x503010,
    MaskColour = 0x010203,
    KnoddelColour = 0xF08040,  // every frame of both Knoddel sheets
    BirdColour = 0x202020,
    CloudColour = 0xD0D0F0,
};

struct WorldOptions {
    bool pictures = true;  // write the test pictures into bilder/
};

class ScreenWorld : public fake::Machine {
public:
    explicit ScreenWorld(WorldOptions options = {});
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // One pass of the main loop's screen dispatch (every screen ends with a flip).
    void pass();
    void passes(int count);
    // Passes until the predicate holds; false if it does not within limit passes.
    template <class Predicate>
    bool passUntil(Predicate done, int limit = 100000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            pass();
        }
        return done();
    }
    // The cursor keys and Enter held from now on (Enter is `action`).
    void hold(bool left, bool right, bool up, bool down, bool action);
    void release() { hold(false, false, false, false, false); }
    // Passes with the keys held until the current step has read them, then released;
    // a menu redraw that the read asked for runs too.
    void press(bool left, bool right, bool up, bool down, bool action);
    void escape();  // the window's Escape key

    platform::Pixel visible(int x, int y) const;  // a pixel of the shown page
    platform::Pixel back(int x, int y) const;
    // The texts written onto a page since the last clearTexts(), in order.
    std::vector<TextCall> textsOn(const platform::Image* page) const;
    bool hasText(const std::string& text, int x, int y, bool transparent) const;
    void clearTexts() { text.calls.clear(); }

    // Writes his.dat bytes / reads them back.
    void writeHighscoreFile(const std::string& bytes) const;
    std::string highscoreFile() const;

    testing_support::TempDir dir;
    testing_support::InsideDirectory inside{dir.path()};
    std::unique_ptr<Game> game;
};

// One 36-byte record as the file holds it.
std::string highscoreRecord(const std::string& name, std::int32_t score);

}  // namespace screens_test
