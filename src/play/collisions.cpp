// SPDX-License-Identifier: GPL-3.0-or-later
// The four probes around the ball, in the order top, left, bottom, right. Each
// samples two points along one side of the ball, picks one cell from what it found,
// and if that cell holds a stone the ball bounces off that side and the stone acts.
#include <initializer_list>

#include "play/play_rules.h"
#include "play/stone_kinds.h"

namespace {

constexpr int BallSize = 21;
constexpr int SetBack = 6;  // a side contact puts the ball 6 pixels off where it was two frames ago
constexpr int HitPoseFrames = 10;

enum class Side { Top, Left, Bottom, Right };

// Chooses between three cells by which of the two samples is solid.
int pick(bool firstSolid, bool secondSolid, int onlyFirst, int onlySecond, int otherwise) {
    if (firstSolid && !secondSolid) return onlyFirst;
    if (secondSolid && !firstSolid) return onlySecond;
    return otherwise;
}

// The cell a horizontal probe (top or bottom) tests on the given row.
Cell rowProbe(const PlayState& state, int x, int row) {
    const bool first = cellAt(state, (x + 4) / CellSize, row) != StoneEmpty;
    const bool second = cellAt(state, (x + 15) / CellSize, row) != StoneEmpty;
    return {pick(first, second, x / CellSize, (x + 20) / CellSize, (x + 10) / CellSize), row};
}

// The cell a vertical probe (left or right) tests in the given column; the left
// probe takes the row of y + 1 where the right one takes that of y.
Cell columnProbe(const PlayState& state, int column, int y, int upperRowY) {
    const bool first = cellAt(state, column, (y + 7) / CellSize) != StoneEmpty;
    const bool second = cellAt(state, column, (y + 13) / CellSize) != StoneEmpty;
    return {column, pick(first, second, upperRowY / CellSize, (y + 20) / CellSize, (y + 10) / CellSize)};
}

Cell probeCell(const PlayState& state, Side side) {
    const int x = state.ballX;
    const int y = state.ballY;
    switch (side) {
        case Side::Top: return rowProbe(state, x, y / CellSize);
        case Side::Left: return columnProbe(state, x / CellSize, y, y + 1);
        case Side::Bottom: return rowProbe(state, x, (y + BallSize) / CellSize);
        case Side::Right: return columnProbe(state, (x + BallSize) / CellSize, y, y);
    }
    return {0, 0};
}

// The cell a push stone would move into: away from the side of the ball that met it.
Cell behind(Cell cell, Side side) {
    switch (side) {
        case Side::Top: return {cell.column, cell.row - 1};
        case Side::Left: return {cell.column - 1, cell.row};
        case Side::Bottom: return {cell.column, cell.row + 1};
        case Side::Right: return {cell.column + 1, cell.row};
    }
    return cell;
}

// Pushing down glides over 10 steps, the other directions over 5.
int pushGlideSteps(Side side) { return side == Side::Bottom ? 10 : 5; }

}  // namespace

std::int32_t cellAt(const PlayState& state, int column, int row) {
    if (column < 0 || column >= GridSize || row < 0 || row >= GridSize) return StoneWall;
    return state.grid[column][row];
}

// Returns false when the ball died: the remaining probes of the frame do not run.
bool probe(PlayState& state, int sideNumber, PlayEvents& events) {
    const Side side = static_cast<Side>(sideNumber);
    const Cell cell = probeCell(state, side);
    const int value = cellAt(state, cell.column, cell.row);
    if (value == StoneEmpty) return true;

    switch (side) {
        case Side::Top: state.ballUp = 0; break;
        case Side::Left: state.ballX = state.placedBeforeX + SetBack; break;
        case Side::Bottom: state.ballUp = 1; break;
        case Side::Right: state.ballX = state.placedBeforeX - SetBack; break;
    }
    state.hitFrames = HitPoseFrames;
    events.add({.kind = PlayEventKind::Bounce});

    if (value >= StoneColourFirst && value < StonePushFirst) {
        if (value - StoneColourFirst == state.ballColour) clearColourStone(state, cell.column, cell.row, events);
    } else if (value >= StonePushFirst && value < StoneChangerFirst) {
        const Cell target = behind(cell, side);
        if (value - StonePushFirst == state.ballColour && cellAt(state, target.column, target.row) == StoneEmpty)
            pushStone(state, cell.column, cell.row, target.column, target.row, pushGlideSteps(side), events);
    } else if (value >= StoneChangerFirst && value < StoneWall) {
        state.ballColour = value - StoneChangerFirst;
    } else if (value == StoneDeath) {
        killBall(state, events);
        return false;
    }
    return true;
}

void checkCollisions(PlayState& state, PlayEvents& events) {
    for (const Side side : {Side::Top, Side::Left, Side::Bottom, Side::Right}) {
        if (!probe(state, static_cast<int>(side), events)) return;
    }
}
