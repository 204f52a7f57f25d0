// SPDX-License-Identifier: GPL-3.0-or-later
// A push stone met in its own colour moves one cell away from the ball. The grid
// changes at once; the picture glides after it and joins the stone layer on arrival.
#include "play/game.h"
#include "play/play_rules.h"

namespace {

constexpr int EraseFrame = 4;  // a square of colour 0, the stone layer's transparent black

bool inGrid(Cell cell) { return cell.column >= 0 && cell.column < GridSize && cell.row >= 0 && cell.row < GridSize; }

}  // namespace

void pushStone(PlayState& state, int column, int row, int targetColumn, int targetRow, int steps,
               PlayEvents& events) {
    const Cell from{column, row};
    const Cell to{targetColumn, targetRow};
    if (!inGrid(from) || !inGrid(to)) return;
    const int value = state.grid[column][row];
    state.grid[targetColumn][targetRow] = value;
    state.grid[column][row] = StoneEmpty;
    events.add({.kind = PlayEventKind::StonePushed, .cell = from, .target = to, .stone = value, .steps = steps});
}

void Game::showPushGlide(const PlayEvent& push) {
    const int colourFrame = push.stone - StonePushFirst;
    const int x = CellSize * push.cell.column;
    const int y = CellSize * push.cell.row;
    const int targetX = CellSize * push.target.column;
    const int targetY = CellSize * push.target.row;

    // A glide still bringing the stone to the cell it leaves now ends here: it would paint
    // the stone into the layer where it no longer is. It leaves the pages in the next
    // frames; the new glide takes another slot.
    for (int i = 0; i < PushSlots; ++i) {
        const Sprite& glide = pushSprites[i];
        if (pushSteps[i] != -1 && pushPagesToLeave[i] == 0 && glide.glideTargetX() == x && glide.glideTargetY() == y)
            pushPagesToLeave[i] = 2;
    }

    int slot = 0;
    while (slot < PushSlots && pushSteps[slot] != -1) ++slot;
    if (slot < PushSlots) {
        Sprite& sprite = pushSprites[slot];
        sprite.setFrame(EraseFrame);
        sprite.setPosition(x - PlayAreaLeft, y - PlayAreaTop);
        sprite.draw(stoneLayer.surface());
        sprite.setFrame(colourFrame);
        sprite.saveBackground(levelPicture.surface(), x - PlayAreaLeft, y - PlayAreaTop);
        // One frame: the glide keeps the colour just chosen.
        sprite.startGlide(push.steps, 1, x, y, targetX, targetY);
        pushSteps[slot] = push.steps;
    } else {
        // Both glides busy: the stone jumps, its picture moves with it at once. The
        // busy sprite keeps its own frame and position.
        Sprite& sprite = pushSprites[0];
        const int frame = sprite.frame();
        sprite.setFrame(EraseFrame);
        sprite.drawAt(stoneLayer.surface(), x - PlayAreaLeft, y - PlayAreaTop);
        sprite.setFrame(colourFrame);
        sprite.drawAt(stoneLayer.surface(), targetX - PlayAreaLeft, targetY - PlayAreaTop);
        sprite.setFrame(frame);
    }
}
