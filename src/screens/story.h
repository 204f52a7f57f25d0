#pragma once
// What the intro and the ending story share: the scenery that drifts across the toy
// land, and Knoddel's hops.
#include "display/sprite.h"
#include "shell/screen_state.h"

class Game;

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
