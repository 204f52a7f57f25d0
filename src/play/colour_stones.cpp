// A colour stone met in its own colour: it scores, leaves the stone layer and breaks
// up where it was. The stone that brings the count to 0 ends the level.
#include "play/game.h"

namespace {

constexpr int StonePoints = 10;
constexpr int BreakUpSteps = 15;
constexpr int BreakUpLastFrame = 4;
constexpr int EraseFrame = 5;  // a square of colour 0, the stone layer's transparent black

}  // namespace

void Game::clearColourStone(int column, int row) {
    if (column < 0 || column >= GridSize || row < 0 || row >= GridSize) return;
    sound.playEffect(EffectStoneRemoved);
    stonesLeft -= 1;
    if (stonesLeft == 0) {
        screenState_ = ScreenNextLevel;
        sound.playEffect(EffectLevelDone);
    }
    score += StonePoints;
    showPanelNumber(score, 700, 100);

    const int screenX = CellSize * column;
    const int screenY = CellSize * row;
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

    grid[column][row] = StoneEmpty;
}
