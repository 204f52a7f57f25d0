// Play operations not written yet; each moves to its own file when it is.
#include "play/game.h"

void Game::newGame() {}
void Game::startLevel(int) {}
void Game::setUpLevel() {}
void Game::playFrame() {}
void Game::checkCollisions() {}
void Game::eyeEvent(std::int32_t, std::int32_t) {}
void Game::setUpLevelRules() {}
