// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level editor: one level file, edited with the mouse and a few keys over the
// real play area, checked by levelcheck's own checks after every change, saved in
// the exact format the game reads, played in the real game and solved in the
// background by the level solver.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "display/surface.h"
#include "editor/level_bytes.h"
#include "editor/solver_job.h"
#include "platform/services.h"

class Game;

struct EditorCounters {
    int saves = 0;        // files written
    int refusedSaves = 0;  // saves refused for an error
    int testPlays = 0;
    int watches = 0;
    std::uint64_t framesWhileSolving = 0;  // frames the editor drew while a search ran
};

class Editor {
public:
    Editor(Game& game, std::string path);

    // Reads the file, when there is one; a missing file starts an empty level.
    void open();
    // The pictures of its screen; false when one is missing from the data.
    bool loadPictures();
    // Until the window closes or Esc ends it. The game's machine must be set up.
    void run();

    const LoadedLevel& level() const { return level_; }
    const LevelReport& report() const { return report_; }
    bool countByHand() const { return countByHand_; }
    int picture() const { return picture_; }
    int kind() const { return kind_; }
    std::size_t undoSteps() const { return undo_.size(); }
    const std::string& status() const { return status_; }  // Windows-1252
    // The lines of the side panel under the palette, as drawn (Windows-1252): the
    // level's figures, the solver and the findings, or with F1 every key.
    std::vector<std::string> panelLines() const;
    const EditorCounters& counters() const { return counters_; }
    const SolverJob& solver() const { return solver_; }

private:
    struct Snapshot {
        LoadedLevel level;
        bool countByHand = false;
    };

    // Input.
    void handleKey(const platform::WindowEvent& event);
    void handleCharacter(char character);
    void handleMouse(const platform::MouseEvent& event);
    void paintAlong(int x, int y);
    void paintCell(int column, int row, int value);
    void moveBallStart(int x, int y);
    void changeTime(int direction, bool fine);
    void changeColour();
    void toggleCountByHand();
    void undo();

    // Changes: one undo step each, then the checks again.
    void beginChange();
    void afterChange();
    void check();

    // The actions of the keys S, T, L and W.
    void save();
    void testPlay();
    void startSolver();
    void watchSolution();
    bool playInGame(const std::vector<Steer>* steers);
    bool requestQuit();

    // Drawing.
    void draw();
    void drawStones(bool underBall);
    void drawMarks();
    void drawPanel();
    void drawPanelTexts();
    std::string solverLine() const;
    void takeSolverNews();

    Game& game_;
    std::string path_;
    std::string name_;  // the file's name without its folder
    LoadedLevel level_ = emptyLevel();
    LevelReport report_;
    std::vector<Snapshot> undo_;
    bool countByHand_ = false;
    int picture_ = 1;
    int kind_ = StoneColourFirst;
    bool placingBall_ = false;
    bool keysShown_ = false;  // F1: the panel lists the keys
    bool quitAsked_ = false;  // Esc once with unsaved changes
    bool unsaved_ = false;
    bool quit_ = false;
    // The pointer: a held button paints every cell it passes.
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    Surface screenBackground_;
    Surface levelPicture_;
    Sprite stones_;
    Sprite ball_;
    int shownPicture_ = 0;
    std::string status_;
    EditorCounters counters_;
    SolverJob solver_;
};
