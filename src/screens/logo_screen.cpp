// SPDX-License-Identifier: GPL-3.0-or-later
// The two logos at start: a fade from black to white, the first logo on white for two
// seconds, a fade from light grey to black, the second logo on black for two seconds,
// then the intro story. The fades advance one shade per displayed frame.
#include "display/display.h"
#include "display/picture_loader.h"
#include "play/game.h"
#include "screens/pages.h"
#include "shell/clock.h"

namespace {

constexpr std::uint32_t LogoTime = 2000;
constexpr int FadeInEnd = 252;   // grey levels 0 .. 251, then white
constexpr int FadeOutStart = 250;
constexpr int FadeOutStep = 10;  // 250, 240, .. 10, then black
constexpr Pixel White = 0xFFFFFF;

struct Logo {
    PictureId picture;
    int x;
    int y;
};

constexpr Logo firstLogo{PictureFirstLogo, 220, 120};
constexpr Logo secondLogo{PictureSecondLogo, 250, 200};

constexpr Pixel grey(int level) { return static_cast<Pixel>(level) * 0x010101u; }

bool loadLogo(Game& game, const Logo& logo) {
    return loadPicture(game.screenPictures[0], logo.picture);
}

enum LogoStep : std::int32_t {
    LoadFirstLogo = 0,
    FadeIn = 1,
    ShowFirstLogo = 2,
    HoldFirstLogo = 3,
    FadeOut = 4,
    LoadSecondLogo = 5,
    HoldSecondLogo = 6,
    ClearScreen = 7,
    Finish = 8,
};

}  // namespace

void Game::logoFrame() {
    Surface& logo = screenPictures[0];
    switch (screenStep) {
        case LoadFirstLogo:
            // A logo whose surface cannot be made has been reported once; the screen
            // goes on without it.
            loadLogo(*this, firstLogo);
            fillBothPages(0);
            sound.playMusic(MusicLogos);
            screenCounter = 0;
            screenStep = FadeIn;
            break;
        case FadeIn:
            if (screenCounter < FadeInEnd) {
                platform::fill(backBuffer, grey(screenCounter));
                screenCounter += 1;
                break;
            }
            fillBothPages(White);
            platform::fill(backBuffer, White);
            screenStep = ShowFirstLogo;
            break;
        case ShowFirstLogo:
            drawOnBothPages(logo, firstLogo.x, firstLogo.y);
            screenTime = timeGetTime();
            screenStep = HoldFirstLogo;
            break;
        case HoldFirstLogo:
            if (!elapsedMoreThan(timeGetTime(), screenTime, LogoTime)) break;
            fillBothPages(0);
            screenCounter = FadeOutStart;
            logo.release();
            screenStep = FadeOut;
            break;
        case FadeOut:
            if (screenCounter > 0) {
                platform::fill(backBuffer, grey(screenCounter));
                screenCounter -= FadeOutStep;
                break;
            }
            fillBothPages(0);
            platform::fill(backBuffer, 0);
            screenStep = LoadSecondLogo;
            break;
        case LoadSecondLogo:
            loadLogo(*this, secondLogo);
            screenTime = timeGetTime();
            drawOnBothPages(logo, secondLogo.x, secondLogo.y);
            screenStep = HoldSecondLogo;
            break;
        case HoldSecondLogo:
            if (elapsedMoreThan(timeGetTime(), screenTime, LogoTime)) screenStep = ClearScreen;
            break;
        case ClearScreen:
            fillBothPages(0);
            screenStep = Finish;
            break;
        case Finish:
            logo.release();
            setScreenState(ScreenIntro);
            screenStep = 0;
            break;
        default: break;
    }
    flipDisplay();
}
