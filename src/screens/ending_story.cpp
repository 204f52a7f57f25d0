// SPDX-License-Identifier: GPL-3.0-or-later
// The ending story: the toy land again, Knoddel jumps out of the hole and lands
// beside it, and the moral stays for ten seconds while the scenery drifts on. Then
// the highscore screens follow, with the score of the game still set.
#include "display/display.h"
#include "display/picture_loader.h"
#include "play/game.h"
#include "screens/pages.h"
#include "screens/story.h"

namespace {

enum EndingStep : std::int32_t {
    LoadStory = 0,
    SetScene = 1,
    Pause = 2,
    JumpOut = 3,
    Land = 4,
    ShowMoral = 5,
    HoldMoral = 6,
    EndStory = 7,
};

constexpr SceneryGlide endingScenery[SceneryCount] = {
    {500, 200, 2000, 3, 500, 200, 600, 100, false},  // first bird, over the back buffer itself
    {250, 110, 1500, 0, 250, 110, 100, 110, true},   // cloud
    {200, 200, 2000, 3, 200, 200, 350, 220, true},   // second bird
};

constexpr Hop jumpOut{-0.26f, 2, 190};
constexpr int HoleX = 200;
constexpr int HoleY = 500;
constexpr int JumpEnd = 400;
constexpr std::uint32_t PauseTime = 1000;
constexpr std::uint32_t MoralTime = 10000;

constexpr PlacedText moral[] = {
    {"Und liebe Kinder die Moral von der Geschicht,", 220, 500},
    {"   in fremden L\xF6" "chern spiel man nicht !!!", 220, 520},
};

void loadStory(Game& game) {
    loadPicture(storyPicture(game), PictureToyLand);
    loadPicture(storyHole(game), PictureHole);
    loadPicture(storyMask(game), PictureHoleMask);
    // The sheet holds one picture; he keeps it throughout, though made with three frames.
    createSprite(game.ball, PictureEndingKnoddel, 100, 100, 3);
    createSprite(game.killSprites[0], PictureBigBird, 100, 100);
    createSprite(game.killSprites[1], PictureClouds, 100, 100);
    createSprite(game.killSprites[2], PictureBigBird, 100, 100);
    fillBothPages(0);
    game.sound.stopAll();
    game.sound.playMusic(MusicEnding);
}

void setScene(Game& game) {
    drawOnBothPages(storyPicture(game), StoryPictureX, StoryPictureY);
    startScenery(game, endingScenery);
    for (int i = 0; i < 3; ++i) game.ball.setPosition(HoleX, HoleY);
    game.ball.saveBackground(backBuffer, HoleX, HoleY);
    stampStoryTime(game);
}

}  // namespace

void Game::endingFrame() {
    switch (screenStep) {
        case LoadStory:
            loadStory(*this);
            screenStep = SetScene;
            break;
        case SetScene:
            setScene(*this);
            screenStep = Pause;
            break;
        case Pause:
            animateScenery(*this, endingScenery);
            screenValue = HoleX;
            screenSpeed = 16.0f;
            if (storyWaited(*this, PauseTime)) screenStep = JumpOut;
            break;
        case JumpOut:
            animateScenery(*this, endingScenery);
            hopStep(*this, jumpOut);
            drawHoleOverKnoddel(*this);
            if (screenValue > JumpEnd) {
                sound.playEffect(EffectStoryLanding);
                screenStep = Land;
            }
            break;
        case Land:
            // Drawn once more where he landed, so he stands there on both pages.
            placeKnoddel(*this, ball.x(), ball.y());
            screenStep = ShowMoral;
            [[fallthrough]];
        case ShowMoral:
            animateScenery(*this, endingScenery);
            for (const PlacedText& line : moral) drawText(line.text, line.x, line.y, false, backBuffer);
            for (const PlacedText& line : moral) drawText(line.text, line.x, line.y, false, primarySurface);
            stampStoryTime(*this);
            screenStep = HoldMoral;
            break;
        case HoldMoral:
            animateScenery(*this, endingScenery);
            if (storyWaited(*this, MoralTime)) screenStep = EndStory;
            break;
        case EndStory: closeStory(*this, ScreenHighscores); break;
        default: break;
    }
    flipDisplay();
}
