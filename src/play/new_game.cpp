// SPDX-License-Identifier: GPL-3.0-or-later
// A new game: the keyboard again, every picture and sprite of play, the counters
// reset and the game music started. The first level follows on the next pass.
#include "display/picture_loader.h"
#include "play/game.h"
#include "shell/report.h"

namespace {

// Where each sprite starts; every position is set again before it is drawn.
struct SpriteStart {
    PictureId picture;
    int x;
    int y;
};

constexpr SpriteStart ballSheet{PictureBall, 400, 300};
constexpr SpriteStart stoneSheet{PictureStones, 0, 0};
constexpr SpriteStart killSheet{PictureBreakUp, 100, 100};
constexpr SpriteStart pushSheet{PicturePushStones, 100, 100};
constexpr SpriteStart deathSheet{PictureBallDeath, 100, 100};
constexpr SpriteStart eye1Sheet{PictureEye1, 100, 100};
constexpr SpriteStart eye2Sheet{PictureEye2, 100, 100};

constexpr const char* killSpriteMessages[KillSlots] = {
    "Fehler beim Anlegen des Kill-Sprite",  "Fehler beim Anlegen des Kill-Sprite2",
    "Fehler beim Anlegen des Kill-Sprite3", "Fehler beim Anlegen des Kill-Sprite4",
    "Fehler beim Anlegen des Kill-Sprite5",
};
constexpr const char* pushSpriteMessages[PushSlots] = {
    "Fehler beim Anlegen des siebsteine-Sprite",
    "Fehler beim Anlegen des siebsteine-Sprite2",
};

bool createSprite(Sprite& sprite, const SpriteStart& start) { return createSprite(sprite, start.picture, start.x, start.y); }

// Creates everything in the game's fixed order; the first failure ends the set-up
// with its message, and the main loop tries again on its next pass.
bool createPlayPictures(Game& game) {
    if (!createSprite(game.ball, ballSheet)) return reportError("Fehler beim Anlegen des Ball-Sprite");
    if (!loadPicture(game.screenBackground, PicturePlayScreen))
        return reportError("Fehler beim Anlegen des Hintergrund");
    game.screenBackground.draw(0, 0, backBuffer);
    game.screenBackground.draw(0, 0, primarySurface);
    if (!game.stoneLayer.create(PlayAreaWidth, PlayAreaHeight, 0, directDraw))
        return reportError("Fehler beim Anlegen der Ebensteine");
    if (!createSprite(game.stoneSprite, stoneSheet)) return reportError("Fehler beim Anlegen der Stein-Sprite");
    for (int i = 0; i < KillSlots; ++i)
        if (!createSprite(game.killSprites[i], killSheet)) return reportError(killSpriteMessages[i]);
    for (int i = 0; i < PushSlots; ++i)
        if (!createSprite(game.pushSprites[i], pushSheet)) return reportError(pushSpriteMessages[i]);
    if (!createSprite(game.ballDeath, deathSheet)) return reportError("Fehler beim Anlegen des balltod-Sprite");
    if (!createSprite(game.eye1, eye1Sheet)) return reportError("Fehler beim Anlegen des auge1-Sprite");
    if (!createSprite(game.eye2, eye2Sheet)) return reportError("Fehler beim Anlegen des auge2-Sprite");
    return true;
}

}  // namespace

void Game::newGame() {
    input.init(mainWindow);
    if (!createPlayPictures(*this)) {
        // Reported once; trying again on every pass would repeat the boxes forever.
        screenState_ = ScreenMenu;
        screenStep = 0;
        return;
    }

    ballX = 350;
    ballY = 100;
    ballUp = 0;
    level = 0;
    screenState_ = ScreenNextLevel;
    killSteps[0] = killSteps[1] = -1;
    pushSteps[0] = pushSteps[1] = -1;
    pushPagesToLeave[0] = pushPagesToLeave[1] = 0;
    score = 0;
    timeLeft = 0;
    lives = 3;

    sound.stopAll();
    sound.playMusic(MusicGame);
}
