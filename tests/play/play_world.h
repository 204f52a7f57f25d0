// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-process world for the play tests: the test machine (the headless backend with
// the recording text writer and audio), a temporary working directory with level
// files and test pictures, and the one Game.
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

namespace play_test {

using testing_support::SoundCall;
using testing_support::TextCall;
using testing_support::RecordingAudio;
using testing_support::RecordingText;

// One row of a level file as 18 value characters, columns 0 to 17.
using Row = std::string;

// A level file: five header bytes and 17 rows written the usual way (value
// characters separated by blanks, one row a line).
std::string levelText(int time, int stones, int ballX6, int ballY6, int colour, const std::vector<Row>& rows);
// 15 inner rows of 16 cells each, framed by walls: the usual closed level.
std::vector<Row> framed(const std::vector<std::string>& inner);
// The 15 inner rows of an empty play area with one cell (column, row) set.
std::vector<std::string> withCell(int column, int row, char value);

struct WorldOptions {
    bool display = true;   // pages, surfaces and text
    bool pictures = true;  // flat-coloured test sheets in bilder/
};

// The rules alone: no pages, no pictures.
inline constexpr WorldOptions rulesOnly{false, false};

class PlayWorld : public fake::Machine {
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
    // The clock moves on to the next refresh, as a flip would, with nothing flipped.
    void waitForRefresh();

    // The clock reading count flips after reading.
    std::uint32_t afterFlips(std::uint32_t reading, int count) const { return backend.refreshesAfter(reading, count); }
    int flips() const { return static_cast<int>(backend.flips()); }
    std::vector<std::string> boxTexts() const;  // of the boxes shown so far

    testing_support::TempDir dir;
    testing_support::InsideDirectory inside{dir.path()};
    std::unique_ptr<Game> game;
};

// The flat colour of frame n in the test sheets: never black, never magenta.
platform::Pixel frameColour(int sheet, int frame);
enum TestSheet { SheetBall, SheetStones, SheetKill, SheetPush, SheetDeath, SheetEye1, SheetEye2, SheetLevel };

}  // namespace play_test
