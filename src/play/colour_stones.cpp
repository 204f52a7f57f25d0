// SPDX-License-Identifier: GPL-3.0-or-later
// A colour stone met in its own colour: it scores and leaves the grid, and the stone
// that brings the count to 0 ends the level. Its picture leaves the stone layer and
// breaks up where it was.
#include "play/game.h"
#include "play/play_rules.h"

namespace {

constexpr int StonePoints = 10;
constexpr int BreakUpSteps = 15;
constexpr int BreakUpLastFrame = 4;
constexpr int EraseFrame = 5;  // a square of colour 0, the stone layer's transparent black

}  // namespace

void clearColourStone(PlayState& state, int column, int row, PlayEvents& events) {
    if (column < 0 || column >= GridSize || row < 0 || row >= GridSize) return;
    state.stonesLeft -= 1;
    const bool lastStone = state.stonesLeft == 0;
    state.score += StonePoints;
    state.grid[column][row] = StoneEmpty;
    events.add({.kind = PlayEventKind::StoneCleared, .cell = {column, row}, .score = state.score,
                .lastStone = lastStone});
}

void Game::showBreakUp(Cell cell) {
    const int screenX = CellSize * cell.column;
    const int screenY = CellSize * cell.row;
    const int p = screenX - PlayAreaLeft;
    const int q = screenY - PlayAreaTop;

    int slot = 0;
    while (slot < KillSlots && killSteps[slot] != -1) ++slot;
    if (slot < KillSlots) {
        Sprite& sprite = killSprites[slot];
        sprite.setFrame(EraseFrame);
        sprite.setPosition(p, q);
        sprite.draw(stoneLayer.surface());
        sprite.setFrame(0);
        sprite.saveBackground(levelPicture.surface(), p, q);
        sprite.startGlide(BreakUpSteps, BreakUpLastFrame, screenX, screenY, screenX, screenY);
        killSteps[slot] = BreakUpSteps;
    } else {
        // All five animations busy: the stone still leaves the layer, only without
        // breaking up. The busy sprite keeps its own frame and position.
        Sprite& sprite = killSprites[0];
        const int frame = sprite.frame();
        sprite.setFrame(EraseFrame);
        sprite.drawAt(stoneLayer.surface(), p, q);
        sprite.setFrame(frame);
    }
}
