#pragma once
// An in-process world for the play tests: small fakes of the machine's services
// (clock, keyboard, display, text, sound, boxes), a temporary working directory with
// level files and test pictures, and the one Game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "play/game.h"
#include "support/recording_services.h"
#include "support/test_support.h"

namespace play_test {

using testing_support::SoundCall;
using testing_support::TextCall;
using FakeText = testing_support::RecordingText;
using FakeAudio = testing_support::RecordingAudio;

class FakeClock : public platform::Clock {
public:
    std::uint32_t now() override { return time; }
    void sleepUntil(std::uint32_t until) override {
        if (static_cast<std::int32_t>(until - time) > 0) time = until;
        sleeps += 1;
    }
    void idleUntil(std::uint32_t until) override { sleepUntil(until); }
    bool hasPerformanceCounter() override { return true; }
    std::uint32_t time = 1000000;
    int sleeps = 0;
};

class FakeKeyboard : public platform::Keyboard {
public:
    bool open() override { return true; }
    void close() override {}
    bool read(platform::KeyState& out) override {
        out = keys;
        return true;
    }
    void acquire() override {}
    platform::KeyState keys;
};

class FakeDisplay : public platform::Display {
public:
    bool open(int width, int height) override;
    void close() override;
    platform::Image* primary() override { return front.get(); }
    platform::Image* back() override { return rear.get(); }
    void flip() override;
    bool isOpen() const override { return front != nullptr; }
    int flips = 0;

private:
    std::unique_ptr<platform::Image> front;
    std::unique_ptr<platform::Image> rear;
};

class FakeDialogs : public platform::Dialogs {
public:
    void messageBox(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
    void debugOutput(std::string_view) override {}
    std::vector<std::string> boxes;
};

// One row of a level file as 18 value characters, columns 0 to 17.
using Row = std::string;

// A level file: five header bytes and 17 rows written the usual way (value
// characters separated by blanks, one row a line).
std::string levelText(int time, int stones, int ballX6, int ballY6, int colour, const std::vector<Row>& rows);
// 15 inner rows of 16 cells each, framed by walls: the usual closed level.
std::vector<Row> framed(const std::vector<std::string>& inner);

struct WorldOptions {
    bool display = true;   // pages, surfaces and text
    bool pictures = true;  // flat-coloured test sheets in bilder/
};

class PlayWorld {
public:
    explicit PlayWorld(WorldOptions options = {});
    ~PlayWorld();
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // Writes level\levelN.dat (file number, not level number).
    void writeLevelFile(int fileNumber, const std::string& bytes) const;
    // A new game from the menu, started at the given level, up to its first frame.
    void startGame(int level);
    // Only the rules: the level's file, the ball and the slots.
    void setUpRules(int level);
    // Puts the ball at (x, y) with all three remembered positions there.
    void placeBall(int x, int y, bool up);
    void frames(int count);
    void press(bool left, bool right);
    std::uint32_t now() const { return clock.time; }

    FakeClock clock;
    FakeKeyboard keyboard;
    FakeDisplay display;
    FakeText text;
    FakeAudio audio;
    FakeDialogs dialogs;
    std::unique_ptr<Game> game;
    testing_support::TempDir dir;

private:
    std::filesystem::path previousDirectory;
};

// The flat colour of frame n in the test sheets: never black, never magenta.
platform::Pixel frameColour(int sheet, int frame);
enum TestSheet { SheetBall, SheetStones, SheetKill, SheetPush, SheetDeath, SheetEye1, SheetEye2, SheetLevel };

}  // namespace play_test
