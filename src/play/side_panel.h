// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game writes on the side panel of the play screen, beside the labels that
// the background carries: white text on black, top-left corners in screen pixels.
#include "platform/image.h"

struct PanelSpot {
    int x;
    int y;
};

constexpr PanelSpot PanelLives{700, 50};
constexpr PanelSpot PanelScore{700, 100};
constexpr PanelSpot PanelTime{700, 150};
constexpr PanelSpot PanelPlaceName{650, 250};

// The black field that holds the place name. Names differ in width, so the field is
// put back from the play screen's background before the next one.
constexpr platform::Rect PanelPlaceNameField{644, 244, 790, 268};
