// SPDX-License-Identifier: GPL-3.0-or-later
// The intro story: four rhyme lines over the toy land, birds and a cloud drifting
// across it, Knoddel hopping in from the right, looking about, and falling into the
// hole while the last line shows. One step per call, each call ends with a flip.
#include "display/display.h"
#include "display/picture_loader.h"
#include "play/game.h"
#include "screens/pages.h"
#include "screens/story.h"

namespace {

enum IntroStep : std::int32_t {
    LoadStory = 0,
    SetScene = 1,
    OpeningWait = 2,
    FirstHop = 3,
    SecondHop = 4,
    LookAbout = 5,
    LookBack = 6,
    LookAgain = 7,
    GetReady = 8,
    FallIntoHole = 9,
    EndStory = 10,
};

constexpr int OpeningCalls = 500;

constexpr SceneryGlide introScenery[SceneryCount] = {
    {600, 100, 1500, 4, 600, 100, 100, 100, false},  // bird, over the back buffer itself
    {600, 300, 2000, 0, 100, 120, 250, 120, true},   // cloud
    {300, 200, 2000, 3, 300, 200, 350, 220, true},   // second bird
};

constexpr Hop firstHop{-0.28f, -2, 100};
constexpr Hop secondHop{-0.14f, -1, 250};
constexpr Hop fall{-0.2f, -2, 291};

constexpr int EntryX = 655;  // behind the black mask right of the picture
constexpr int EntryY = 300;
constexpr int FirstHopEnd = 455;
constexpr int SecondHopEnd = 355;
constexpr int StandX = 355;
constexpr int StandY = 300;

constexpr PlacedText rhyme[] = {
    {"Im ganzen gro\xDF" "en Spielzeugland,war unser Knoddel wohlbekannt.", 180, 10},
    {"Nur ein Problem, das hatte er,er war neugierig gar sehr.", 210, 30},
    {"Eines Tages fand er doch,ein fremdes unbekanntes Loch.", 205, 50},
    {"Und so voller Tatendrang,n\xE4" "hert er sich dem L\xF6" "chlein an.", 205, 70},
};
constexpr PlacedText lastLine{"Und mit viel Get\xF6" "se,rutscht er in die b\xF6" "se Welt.", 205, 500};

void loadStory(Game& game) {
    loadPicture(storyPicture(game), PictureToyLand);
    loadPicture(storyMask(game), PictureEntryMask);
    createSprite(game.ball, PictureStoryKnoddel, 100, 100);
    createSprite(game.killSprites[0], PictureBird, 100, 100);
    createSprite(game.killSprites[1], PictureClouds, 100, 100);
    createSprite(game.killSprites[2], PictureBigBird, 100, 100);
    fillBothPages(0);
}

void setScene(Game& game) {
    for (const PlacedText& line : rhyme) textOnBothPages(line.text, line.x, line.y, false);
    drawOnBothPages(storyPicture(game), StoryPictureX, StoryPictureY);
    startScenery(game, introScenery);
    game.screenCounter = OpeningCalls;
}

void openingWait(Game& game) {
    game.screenCounter -= 1;
    if (game.screenCounter == 0) {
        game.ball.saveBackground(backBuffer, 700, 400);
        game.ball.setFrame(0);
        // Three times, so that his two earlier positions are the same.
        for (int i = 0; i < 3; ++i) game.ball.setPosition(EntryX, EntryY);
        game.screenValue = EntryX;
        game.screenSpeed = 14.0f;
        game.screenStep = FirstHop;
    }
    animateScenery(game, introScenery);
}

// Standing at his place, looking about with the next frame after each pause.
void standStill(Game& game, std::uint32_t pause, int nextFrame, std::int32_t nextStep) {
    animateScenery(game, introScenery);
    placeKnoddel(game, StandX, StandY);
    if (!storyWaited(game, pause)) return;
    stampStoryTime(game);
    game.ball.setFrame(nextFrame);
    game.screenStep = nextStep;
}

}  // namespace

void Game::introFrame() {
    switch (screenStep) {
        case LoadStory:
            loadStory(*this);
            screenStep = SetScene;
            break;
        case SetScene:
            setScene(*this);
            screenStep = OpeningWait;
            break;
        case OpeningWait: openingWait(*this); break;
        case FirstHop:
            animateScenery(*this, introScenery);
            hopStep(*this, firstHop);
            storyMask(*this).draw(650, 100, backBuffer);
            if (screenValue < FirstHopEnd) {
                screenSpeed = 7.0f;
                sound.playEffect(EffectStoryLanding);
                screenStep = SecondHop;
            }
            break;
        case SecondHop:
            animateScenery(*this, introScenery);
            hopStep(*this, secondHop);
            if (screenValue < SecondHopEnd) {
                stampStoryTime(*this);
                sound.playEffect(EffectStoryLanding);
                screenStep = LookAbout;
            }
            break;
        case LookAbout:
            standStill(*this, 1000, 1, LookBack);
            if (screenStep == LookBack) {
                // From here on the hole lies over him, with a wider mask below it.
                storyMask(*this).release();
                loadPicture(storyHole(*this), PictureHole);
                loadPicture(storyMask(*this), PictureHoleMask);
            }
            break;
        case LookBack: standStill(*this, 500, 0, LookAgain); break;
        case LookAgain: standStill(*this, 1000, 1, GetReady); break;
        case GetReady:
            standStill(*this, 500, 2, FallIntoHole);
            if (screenStep == FallIntoHole) {
                screenSpeed = 3.0f;
                screenValue = StandX;
                sound.playEffect(EffectStoryJump);
            }
            break;
        case FallIntoHole:
            animateScenery(*this, introScenery);
            hopStep(*this, fall);
            drawHoleOverKnoddel(*this);
            drawText(lastLine.text, lastLine.x, lastLine.y, false, backBuffer);
            if (screenValue < 0) screenStep = EndStory;
            break;
        case EndStory: closeStory(*this, ScreenMenu); break;
        default: break;
    }
    flipDisplay();
}
