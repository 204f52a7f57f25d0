// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one window and its procedure: the destroy path and the key commands Esc, F1, F3.
#include "platform/services.h"

class Game;

enum class WindowMessage { KeyDown, Destroy };

platform::Window* createMainWindow();
void windowProc(Game& game, WindowMessage message, platform::Key key);
// Destroys the window; its destroy handling runs at once (display released, quit posted).
void destroyMainWindow(Game& game);

// Serves the window during a wait of the game's; true when the player asked to close it,
// and the wait should end at once so that the next pass takes the close.
bool closeRequested();

void postQuitMessage();
bool quitPosted();
void clearQuitMessage();
