// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: the background "spielauswahl", four picture buttons, a highlight moved
// with the cursor keys and taken with Enter. The highscore list, the name entry and the
// greeting run in the same step machine (menu_steps.h). Every call does at most one
// step and ends with a flip.
#include "display/display.h"
#include "display/picture_loader.h"
#include "play/game.h"
#include "screens/menu_steps.h"
#include "screens/pages.h"
#include "shell/clock.h"

namespace {

struct ButtonLook {
    PictureId picture;
    int menuX;
    int menuY;
};

// Frame 0 of each button is its highlighted look, frame 1 its normal look.
constexpr ButtonLook buttonLooks[MenuButtonCount] = {
    {PictureButtonStart, 225, 200},
    {PictureButtonIntro, 225, 250},
    {PictureButtonList, 200, 300},
    {PictureButtonGreeting, 200, 350},
};
constexpr int ButtonStartX = 100;
constexpr int ButtonStartY = 100;

constexpr int GreetingX = 160;
constexpr int GreetingY = 210;

Surface& background(Game& game) { return game.screenPictures[0]; }
Surface& greeting(Game& game) { return game.screenPictures[1]; }

void stamp(Game& game) { game.screenTime = timeGetTime(); }

void loadMenu(Game& game) {
    loadPicture(background(game), PictureMenu);
    loadPicture(greeting(game), PictureGreeting);
    for (int i = 0; i < MenuButtonCount; ++i)
        createSprite(menuButton(game, i), buttonLooks[i].picture, ButtonStartX, ButtonStartY);
    game.sound.playMusic(MusicMenu);
    fillBothPages(0);
}

// The selected button highlighted, the others normal, all four drawn on both pages.
void drawButtons(Game& game) {
    for (int i = 0; i < MenuButtonCount; ++i) {
        Sprite& button = menuButton(game, i);
        button.setFrame(i == game.screenCounter ? 0 : 1);
        drawOnBothPages(button);
    }
}

void showButtons(Game& game) {
    for (int i = 0; i < MenuButtonCount; ++i) menuButton(game, i).setPosition(buttonLooks[i].menuX, buttonLooks[i].menuY);
    game.screenCounter = SelectStart;
    drawButtons(game);
    stamp(game);
    game.setScreenState(ScreenMenu);
    game.screenStep = MenuWaitInput;
}

void showGreeting(Game& game) {
    drawOnBothPages(greeting(game), GreetingX, GreetingY);
    Sprite& heading = menuButton(game, SelectGreeting);
    heading.setPosition(HeadingX, HeadingY);
    drawOnBothPages(heading);
    stamp(game);
    game.setScreenState(ScreenGreeting);
    game.screenStep = MenuWaitGreeting;
}

void takeSelection(Game& game) {
    drawOnBothPages(background(game), 0, 0);  // wipes the buttons
    stamp(game);
    switch (game.screenCounter) {
        case SelectStart:
        case SelectIntro: game.screenStep = MenuLeave; break;
        case SelectList: game.screenStep = MenuReadHighscores; break;
        case SelectGreeting: game.screenStep = MenuShowGreeting; break;
        case SelectBack: game.screenStep = MenuShowButtons; break;
        default: break;
    }
}

// Down is applied before up; any bit redraws, and the action takes the selection as
// the cursor keys of the same read have left it.
void waitForInput(Game& game) {
    if (!elapsedMoreThan(timeGetTime(), game.screenTime, MenuInputPause)) return;
    const InputCommand input = game.input.poll();
    if (input & InputDown) game.screenCounter = game.screenCounter >= SelectGreeting ? SelectStart : game.screenCounter + 1;
    if (input & InputUp) game.screenCounter = game.screenCounter <= SelectStart ? SelectGreeting : game.screenCounter - 1;
    if (input != 0) game.screenStep = MenuHighlight;
    if (input & InputAction) game.screenStep = MenuTakeSelection;
}

void showHighlight(Game& game) {
    drawButtons(game);
    stamp(game);
    game.screenStep = MenuWaitInput;
}

void leaveMenu(Game& game) {
    game.screenStep = 0;
    for (int i = 0; i < MenuButtonCount; ++i) menuButton(game, i).release();
    background(game).release();
    greeting(game).release();
    if (game.screenCounter == SelectStart) game.setScreenState(ScreenNewGame);
    else if (game.screenCounter == SelectIntro) game.setScreenState(ScreenIntro);
}

}  // namespace

// The highscore list and the greeting stand until Enter takes the player back to
// the buttons.
void waitForEnterToGoBack(Game& game) {
    if (!elapsedMoreThan(timeGetTime(), game.screenTime, MenuInputPause)) return;
    if (!(game.input.poll() & InputAction)) return;
    game.screenCounter = SelectBack;
    game.screenStep = MenuTakeSelection;
}

Sprite& menuButton(Game& game, int selection) {
    // The buttons borrow sprites that play uses for other things.
    switch (selection) {
        case SelectStart: return game.killSprites[0];
        case SelectIntro: return game.killSprites[1];
        case SelectList: return game.killSprites[2];
        default: return game.pushSprites[0];
    }
}

void Game::menuFrame(int entryStep) {
    switch (screenStep) {
        case MenuLoad:
            loadMenu(*this);
            screenStep = MenuBackground;
            break;
        case MenuBackground:
            drawOnBothPages(background(*this), 0, 0);
            screenStep = entryStep;
            break;
        case MenuShowButtons: showButtons(*this); break;
        case MenuReadHighscores: readHighscoresAndDecide(*this); break;
        case MenuShowGreeting: showGreeting(*this); break;
        case MenuTakeSelection: takeSelection(*this); break;
        case MenuWaitInput: waitForInput(*this); break;
        case MenuHighlight: showHighlight(*this); break;
        case MenuShowList:
            showHighscoreList(*this);
            waitForEnterToGoBack(*this);
            break;
        case MenuWaitList: waitForEnterToGoBack(*this); break;
        case MenuShowNameEntry:
            showNameEntry(*this);
            editName(*this);
            break;
        case MenuEditName: editName(*this); break;
        case MenuSaveEntry: saveNewHighscore(*this); break;
        case MenuWaitGreeting: waitForEnterToGoBack(*this); break;
        case MenuLeave: leaveMenu(*this); break;
        default: break;  // the unused step numbers only flip
    }
    flipDisplay();
}
