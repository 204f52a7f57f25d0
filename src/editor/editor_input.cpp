// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys and the mouse do in the editor.
#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"
#include "editor/palette.h"
#include "play/game.h"

namespace {

// Turns key and mouse events into edits of level_ and into commands such as saving, test play and
// the solver. The edits made here run between beginChange and afterChange; a paint stroke calls
// beginChange once at the press and afterChange for each cell that changes. A press, the moves
// after it and the release share leftHeld_, rightHeld_, lastX_ and lastY_, while kind_ carries the
// choice made by key or palette to the next painted cell.
constexpr int BallSize = 21;
constexpr int SmallTimeStep = 1;  // header codes: 100 frames
constexpr int LargeTimeStep = 10;

bool cellAtPoint(int x, int y, int& column, int& row) {
    column = x / CellSize;
    row = y / CellSize;
    // The sign is tested on the pixel, because division rounds toward zero and x = -1 would
    // otherwise pass as column 0.
    return x >= 0 && y >= 0 && column < LevelColumns && row < LevelRows;
}

int paletteAtPoint(int x, int y) {
    if (x < PaletteLeft || y < PaletteTop) return -1;
    const int column = (x - PaletteLeft) / PalettePitch;
    const int row = (y - PaletteTop) / PalettePitch;
    if ((x - PaletteLeft) % PalettePitch >= CellSize || (y - PaletteTop) % PalettePitch >= CellSize) return -1;
    const int entry = row * PaletteColumns + column;
    // The column needs its own test: a fifth column in row 0 would come out as entry 4, which is
    // the first cell of row 1.
    return column < PaletteColumns && entry < PaletteSize ? entry : -1;
}

}  // namespace

void Editor::handleKey(const platform::WindowEvent& event) {
    switch (event.key) {
        case platform::Key::Escape:
            if (requestQuit()) quit_ = true;
            break;
        case platform::Key::Tab:
            // Adding PaletteSize - 1 steps back by one without going negative: with 15 entries,
            // Shift+Tab on 0 gives 14.
            kind_ = (kind_ + (event.shift ? PaletteSize - 1 : 1)) % PaletteSize;
            break;
        case platform::Key::F1: keysShown_ = !keysShown_; break;
        case platform::Key::Plus: changeTime(+1, !event.shift); break;
        case platform::Key::Minus: changeTime(-1, !event.shift); break;
        case platform::Key::Character:
            if (event.character == 'P') {
                // Pictures wrap both ways within 1 to LastLevel: P on LastLevel gives 1, Shift+P
                // on 1 gives LastLevel.
                picture_ = (picture_ + (event.shift ? LastLevel - 2 : 0)) % LastLevel + 1;
            } else {
                handleCharacter(event.character);
            }
            break;
        default: break;  // F3 serves the game
    }
}

void Editor::handleCharacter(char character) {
    if (character >= '0' && character <= '9') {
        kind_ = character - '0';
        return;
    }
    switch (character) {
        case 'B':
            placingBall_ = true;
            status_ = "Klick setzt den Ball";
            break;
        case 'C': changeColour(); break;
        case 'K': toggleCountByHand(); break;
        case 'U': undo(); break;
        case 'S': save(); break;
        case 'T': testPlay(); break;
        case 'L': startSolver(); break;
        case 'W': watchSolution(); break;
        default: break;
    }
}

void Editor::handleMouse(const platform::MouseEvent& event) {
    using Type = platform::MouseEvent::Type;
    // A release ends the stroke wherever the pointer is, so it comes before the tests of position.
    if (event.type == Type::Release) {
        if (event.right) rightHeld_ = false;
        else leftHeld_ = false;
        return;
    }
    if (event.type == Type::Move) {
        if (leftHeld_ || rightHeld_) paintAlong(event.x, event.y);
        return;
    }
    if (const int entry = paletteAtPoint(event.x, event.y); entry >= 0 && !event.right) {
        kind_ = entry;
        return;
    }
    int column = 0;
    int row = 0;
    if (!cellAtPoint(event.x, event.y, column, row)) return;
    // A right press still erases while a ball is to be placed, and leaves placingBall_ set for the
    // next left press.
    if (placingBall_ && !event.right) {
        placingBall_ = false;
        moveBallStart(event.x, event.y);
        return;
    }
    // One stroke, press to release, is one undo step.
    beginChange();
    (event.right ? rightHeld_ : leftHeld_) = true;
    lastX_ = event.x;
    lastY_ = event.y;
    paintCell(column, row, event.right ? StoneEmpty : kind_);
}

// Every cell on the way from the last point, however far the pointer jumped.
void Editor::paintAlong(int x, int y) {
    // One step per pixel of the longer axis, so no cell on the way is jumped; the 1 keeps the
    // division below from dividing by zero.
    const int steps = std::max({std::abs(x - lastX_), std::abs(y - lastY_), 1});
    for (int i = 1; i <= steps; ++i) {
        int column = 0;
        int row = 0;
        if (cellAtPoint(lastX_ + (x - lastX_) * i / steps, lastY_ + (y - lastY_) * i / steps, column, row))
            paintCell(column, row, rightHeld_ ? StoneEmpty : kind_);
    }
    lastX_ = x;
    lastY_ = y;
}

void Editor::paintCell(int column, int row, int value) {
    if (level_.grid[column][row] == value) return;
    level_.grid[column][row] = value;
    afterChange();
}

// The ball's middle goes to the point, in the header's steps of six pixels.
void Editor::moveBallStart(int x, int y) {
    beginChange();
    // Adding half a unit rounds to the nearest step: x = 100 gives 93 / 6 = 15, so ballX is 90 and
    // the middle lies at 100. For x = 70 the code would be 10, a line end, and becomes 11.
    const int codeX = safeHeaderCode((x - BallSize / 2 + BallUnit / 2) / BallUnit, 1);
    const int codeY = safeHeaderCode((y - BallSize / 2 + BallUnit / 2) / BallUnit, 1);
    level_.ballX = codeX * BallUnit;
    level_.ballY = codeY * BallUnit;
    afterChange();
    status_ = "Ball versetzt";
}

void Editor::changeTime(int direction, bool fine) {
    beginChange();
    const int step = fine ? SmallTimeStep : LargeTimeStep;
    // The direction lets the time pass a forbidden code instead of sticking at it: up from 900 the
    // code 10 becomes 11, so 1100; down from 1100 it becomes 9, so 900.
    level_.timeLeft = safeHeaderCode(level_.timeLeft / TimeUnit + direction * step, direction) * TimeUnit;
    afterChange();
}

void Editor::changeColour() {
    beginChange();
    // The clamp brings a colour outside 0 to 3 into range before the step: 9 counts as 3 and goes
    // on to 0.
    level_.ballColour = (std::clamp(level_.ballColour, 0, 3) + 1) % 4;
    afterChange();
}

void Editor::toggleCountByHand() {
    beginChange();
    countByHand_ = !countByHand_;
    afterChange();
    status_ = countByHand_ ? "Steinzahl von Hand" : "Steinzahl folgt den Steinen";
}
