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

void postQuitMessage();
bool quitPosted();
void clearQuitMessage();
