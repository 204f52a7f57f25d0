// A push stone met in its own colour moves one cell away from the ball. The grid
// changes at once; the picture glides after it and joins the stone layer on arrival.
#include "play/game.h"

namespace {

constexpr int EraseFrame = 4;  // a square of colour 0, the stone layer's transparent black

}  // namespace

void Game::pushStone(int column, int row, int targetColumn, int targetRow, int steps) {
    const auto inGrid = [](int c, int r) { return c >= 0 && c < GridSize && r >= 0 && r < GridSize; };
    if (!inGrid(column, row) || !inGrid(targetColumn, targetRow)) return;
    const int value = grid[column][row];
    const int colourFrame = value - StonePushFirst;
    sound.playEffect(EffectStonePushed);

    const int p = CellSize * column - PlayAreaLeft;
    const int q = CellSize * row - PlayAreaTop;

    int slot = 0;
    while (slot < PushSlots && pushSteps[slot] != -1) ++slot;
    if (slot < PushSlots) {
        Sprite& sprite = pushSprites[slot];
        sprite.setFrame(EraseFrame);
        sprite.setPosition(p, q);
        sprite.draw(stoneLayer.surface());
        sprite.setFrame(colourFrame);
        sprite.saveBackground(levelPicture.surface(), p, q);
        // One frame: the glide keeps the colour just chosen.
        sprite.startGlide(steps, 1, CellSize * column, CellSize * row, CellSize * targetColumn, CellSize * targetRow);
        pushSteps[slot] = steps;
    } else {
        // Both glides busy: the stone jumps, its picture moves with it at once. The
        // busy sprite keeps its own frame and position.
        Sprite& sprite = pushSprites[0];
        const int frame = sprite.frame();
        sprite.setFrame(EraseFrame);
        sprite.drawAt(stoneLayer.surface(), p, q);
        sprite.setFrame(colourFrame);
        sprite.drawAt(stoneLayer.surface(), CellSize * targetColumn - PlayAreaLeft, CellSize * targetRow - PlayAreaTop);
        sprite.setFrame(frame);
    }

    grid[targetColumn][targetRow] = value;
    grid[column][row] = StoneEmpty;
}
