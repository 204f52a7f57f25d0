// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// knoddel --edit FILE: the game's machine set up as for a game, then the editor.
#include "shell/game_main.h"

class Editor;
class Game;

int editLevel(Game& game, Editor& editor, const StartOptions& options);
