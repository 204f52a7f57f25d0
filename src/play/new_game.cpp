// A new game: the keyboard again, every picture and sprite of play, the counters
// reset and the game music started. The first level follows on the next pass.
#include "play/game.h"
#include "shell/report.h"

namespace {

struct SpriteSheet {
    int frameWidth;
    int frameHeight;
    int sheetWidth;
    int frames;
    int x;
    int y;
    const char* path;
};

constexpr SpriteSheet ballSheet{21, 21, 252, 12, 400, 300, "bilder/ball.bmp"};
constexpr SpriteSheet stoneSheet{35, 35, 490, 14, 0, 0, "bilder/steine.bmp"};
constexpr SpriteSheet killSheet{35, 35, 210, 6, 100, 100, "bilder/killstein.bmp"};
constexpr SpriteSheet pushSheet{35, 35, 175, 5, 100, 100, "bilder/schiebsteine.bmp"};
constexpr SpriteSheet deathSheet{21, 21, 189, 9, 100, 100, "bilder/balltod.bmp"};
constexpr SpriteSheet eye1Sheet{27, 40, 270, 10, 100, 100, "bilder/auge1.bmp"};
constexpr SpriteSheet eye2Sheet{31, 43, 310, 10, 100, 100, "bilder/auge2.bmp"};

constexpr const char* killSpriteMessages[KillSlots] = {
    "Fehler beim Anlegen des Kill-Sprite",  "Fehler beim Anlegen des Kill-Sprite2",
    "Fehler beim Anlegen des Kill-Sprite3", "Fehler beim Anlegen des Kill-Sprite4",
    "Fehler beim Anlegen des Kill-Sprite5",
};
constexpr const char* pushSpriteMessages[PushSlots] = {
    "Fehler beim Anlegen des siebsteine-Sprite",
    "Fehler beim Anlegen des siebsteine-Sprite2",
};

bool createSprite(Sprite& sprite, const SpriteSheet& sheet) {
    return sprite.create(sheet.frameWidth, sheet.frameHeight, sheet.sheetWidth, sheet.frameHeight, sheet.x, sheet.y,
                         sheet.frames, sheet.path, ColourKeyMagenta, directDraw);
}

// Creates everything in the game's fixed order; the first failure ends the set-up
// with its message, and the main loop tries again on its next pass.
bool createPlayPictures(Game& game) {
    if (!createSprite(game.ball, ballSheet)) return reportError("Fehler beim Anlegen des Ball-Sprite");
    if (!game.screenBackground.load(ScreenWidth, ScreenHeight, "bilder/hintergrund.bmp", ColourKeyMagenta, directDraw))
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
    if (!createPlayPictures(*this)) return;

    ballX = 350;
    ballY = 100;
    ballUp = 0;
    level = 0;
    screenState_ = ScreenNextLevel;
    killSteps[0] = killSteps[1] = -1;
    pushSteps[0] = pushSteps[1] = -1;
    score = 0;
    timeLeft = 0;
    lives = 3;

    sound.stopAll();
    sound.playMusic(MusicGame);
}
