// SPDX-License-Identifier: GPL-3.0-or-later
// The highscore steps of the menu: read "his.dat" and decide between the list and the
// name entry, show the list, and insert and save a new entry.
#include "display/display.h"
#include "play/game.h"
#include "screens/highscore_table.h"
#include "screens/menu_steps.h"
#include "screens/pages.h"
#include "shell/clock.h"

namespace {

constexpr int ListNameX = 150;
constexpr int ListScoreX = 350;
constexpr int ListTop = 200;
constexpr int ListLineHeight = 30;

}  // namespace

void readHighscoresAndDecide(Game& game) {
    Sprite& heading = menuButton(game, SelectList);
    heading.setPosition(HeadingX, HeadingY);
    drawOnBothPages(heading);
    game.screenTime = timeGetTime();
    // The file is read on every visit, so a file changed meanwhile is seen.
    loadHighscores(game.highscores, game.highscorePath.c_str(), game.highscoreFaultReported);
    game.screenStep = reachesHighscores(game.highscores, game.score) ? MenuShowNameEntry : MenuShowList;
    game.setScreenState(ScreenHighscores);
}

void showHighscoreList(Game& game) {
    for (int i = 0; i < HighscoreCount; ++i) {
        const int y = ListTop + ListLineHeight * i;
        numberOnBothPages(game.highscores[i].score, ListScoreX, y, true);
        textOnBothPages(game.highscores[i].name, ListNameX, y, true);
    }
    textOnBothPages("Internet-Highscore unter", 190, 350, true);
    textOnBothPages(HighscoreWebAddress, 215, 380, true);
    game.screenStep = MenuWaitList;
}

void saveNewHighscore(Game& game) {
    const std::int32_t score = game.score;
    game.score = 0;
    // A failed save is reported; the new entry stays in the table in memory.
    addHighscore(game.highscores, game.entryName, score, game.highscorePath.c_str(), game.highscoreFaultReported);
    game.screenCounter = SelectBack;
    game.screenStep = MenuTakeSelection;
}
