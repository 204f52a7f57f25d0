// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the intro and the ending story share: the scenery that drifts across the toy
// land, and Knoddel's hops.
#include <cstdint>

#include "display/sprite.h"
#include "display/surface.h"
#include "shell/screen_state.h"

class Game;

// The story's pictures: the toy land, the hole, and the black mask that hides
// Knoddel where he is not yet or no longer to be seen.
Surface& storyPicture(Game& game);
Surface& storyHole(Game& game);
Surface& storyMask(Game& game);
// The hole and the mask below it drawn over Knoddel, onto the back buffer: he falls
// in behind them, or rises out from behind them.
void drawHoleOverKnoddel(Game& game);

// The story's waits count from screenTime.
void stampStoryTime(Game& game);
bool storyWaited(const Game& game, std::uint32_t ms);

// One scenery sprite: where its background is saved first, its glide, and which
// picture lies under it (the back buffer itself, or the toy-land picture at (100, 100)).
struct SceneryGlide {
    int saveX;
    int saveY;
    int steps;
    int lastFrame;
    int startX;
    int startY;
    int targetX;
    int targetY;
    bool overPicture;
};

constexpr int StoryPictureX = 100;
constexpr int StoryPictureY = 100;
constexpr int SceneryCount = 3;

// The scenery sprites: killSprites[0], [1] and [2].
Sprite& scenerySprite(Game& game, int index);

// Saves each sprite's background from the back buffer, then starts the glides.
void startScenery(Game& game, const SceneryGlide (&glides)[SceneryCount]);
// One glide step of each scenery sprite, in order, onto the back buffer.
void animateScenery(Game& game, const SceneryGlide (&glides)[SceneryCount]);

struct Hop {
    float speedChange;  // per call
    int xChange;        // per call
    int base;           // the top of the parabola
};

// One call of a hop: the speed drops, x moves, and Knoddel stands at
// (x, base + the whole part of speed squared), drawn save-under against the back buffer.
void hopStep(Game& game, const Hop& hop);
// Places Knoddel and draws him as a hop does.
void placeKnoddel(Game& game, int x, int y);

// The story's end: both pages black, its pictures and sprites released, all sound
// stopped, and the next screen from its first step.
void closeStory(Game& game, ScreenState next);
