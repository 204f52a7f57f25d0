// Screen operations not written yet; each moves to its own file when it is.
#include "play/game.h"

void Game::logoFrame() {}
void Game::introFrame() {}
void Game::endingFrame() {}
void Game::menuFrame(int) {}
