// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the whole game in a real window look for on the screen: the
// game's own pictures where they belong, its buttons lit or not, the ball's place.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"

namespace window_support {

// A picture of the data tree as the game loads it: stretched to the given size.
std::unique_ptr<platform::Image> picture(const std::filesystem::path& data, const std::string& name, int width,
                                         int height);

struct Area {
    int left, top, width, height;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// The share of the screen's pixels, outside the areas left out, that equal the
// picture drawn at (0, 0).
double shareLike(const platform::Image& screen, const platform::Image& background, const std::vector<Area>& leftOut = {});
// The same within one area only.
double shareLikeWithin(const platform::Image& screen, const platform::Image& background, const Area& area);
double shareNotBlack(const platform::Image& screen);
// The share of a button frame's own pixels (all but the colour key) that the screen
// shows at (x, y). Frame 0 is the highlighted look, frame 1 the normal one.
double buttonShown(const platform::Image& screen, const platform::Image& sheet, int frame, int x, int y);
// What moved in the play area of the window named title between two pictures taken
// a moment apart: in play only the ball, so a box little larger than its 21 x 21
// pixels; nothing when nothing moved or no picture could be taken.
std::optional<Area> movedArea(const std::string& title);
// Where the ball is: the middle column of what moved; -1 when nothing moved.
int ballColumn(const std::string& title);
// Walls around an empty field with one stone of the ball's colour straight above
// its start: the game scores 10 points at once and the ball then has the field to
// itself, free to be steered from wall to wall.
std::string openFieldLevel();

}  // namespace window_support
