// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/story.h"

#include "display/display.h"
#include "play/game.h"
#include "screens/pages.h"
#include "shell/clock.h"

// Draws and times the steps of a story screen, with the running state kept in Game: screenTime for
// waits, screenSpeed and screenValue for hops. Scenery needs startScenery first, then
// animateScenery with the same glide table for each step. Both work on the back buffer and leave
// the flip to the caller; closeStory alone paints both pages.
Surface& storyPicture(Game& game) { return game.screenPictures[0]; }
Surface& storyHole(Game& game) { return game.screenPictures[1]; }
Surface& storyMask(Game& game) { return game.screenPictures[2]; }

void drawHoleOverKnoddel(Game& game) {
    storyMask(game).draw(150, 450, backBuffer);
    storyHole(game).draw(208, 383, backBuffer);
}

void stampStoryTime(Game& game) { game.screenTime = timeGetTime(); }
bool storyWaited(const Game& game, std::uint32_t ms) { return elapsedMoreThan(timeGetTime(), game.screenTime, ms); }

Sprite& scenerySprite(Game& game, int index) { return game.killSprites[index]; }

void startScenery(Game& game, const SceneryGlide (&glides)[SceneryCount]) {
    for (int i = 0; i < SceneryCount; ++i) scenerySprite(game, i).saveBackground(backBuffer, glides[i].saveX, glides[i].saveY);
    for (int i = 0; i < SceneryCount; ++i) {
        const SceneryGlide& glide = glides[i];
        scenerySprite(game, i).startGlide(glide.steps, glide.lastFrame, glide.startX, glide.startY, glide.targetX,
                                          glide.targetY);
    }
}

void animateScenery(Game& game, const SceneryGlide (&glides)[SceneryCount]) {
    platform::Image* picture = game.screenPictures[0].surface();
    for (int i = 0; i < SceneryCount; ++i) {
        // The picture sits at (100, 100) on screen, so its corner goes along; the back buffer
        // needs no offset.
        if (glides[i].overPicture)
            scenerySprite(game, i).glideStep(backBuffer, picture, StoryPictureX, StoryPictureY);
        else
            scenerySprite(game, i).glideStep(backBuffer, backBuffer, 0, 0);
    }
}

void hopStep(Game& game, const Hop& hop) {
    game.screenSpeed = game.screenSpeed + hop.speedChange;
    game.screenValue += hop.xChange;
    // Squaring makes the arc: with speed 3 and a change of -1, successive calls give 4, 1, 0, 1, 4
    // below base, up and down again.
    const float height = game.screenSpeed * game.screenSpeed;
    placeKnoddel(game, game.screenValue, hop.base + static_cast<int>(height));
}

void placeKnoddel(Game& game, int x, int y) {
    game.ball.setPosition(x, y);
    game.ball.drawSaveUnder(backBuffer, backBuffer, 0, 0);
}

void closeStory(Game& game, ScreenState next) {
    fillBothPages(0);
    for (Surface& picture : game.screenPictures) picture.release();
    for (int i = 0; i < SceneryCount; ++i) scenerySprite(game, i).release();
    game.ball.release();
    game.setScreenState(next);
    // The screens share this counter, so a leftover step would start the next one midway.
    game.screenStep = 0;
    game.sound.stopAll();
}
