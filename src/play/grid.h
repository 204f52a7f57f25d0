// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stone grid over the screen: cells of 35 x 35 pixels, a screen point at x lies in
// column x / 35. The play area, columns 1 to 16 and rows 1 to 15, is where the two play
// pictures are drawn; copies from or into them use play-area coordinates.
constexpr int GridSize = 19;
constexpr int CellSize = 35;
constexpr int PlayAreaLeft = 35;
constexpr int PlayAreaTop = 35;
constexpr int PlayAreaWidth = 560;
constexpr int PlayAreaHeight = 525;

struct Cell {
    int column;
    int row;
};
