// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_main.h"

#include "display/display.h"
#include "platform/random.h"
#include "play/game.h"
#include "shell/clock.h"
#include "shell/report.h"
#include "shell/window.h"

namespace {

// In play the display flips only when more than this many milliseconds have passed
// since the last flip: the game's speed is counted in play frames, one per flip.
constexpr std::uint32_t FlipInterval = 12;

// Tested in this order within one pass, each against a fresh reading of the state, so
// a screen that switches to a higher state has that screen run in the same pass.
constexpr ScreenOperation screenTable[] = {
    {ScreenNextLevel, [](Game& game) { game.startLevel(1); }},
    {ScreenRestartLevel, [](Game& game) { game.startLevel(0); }},
    {ScreenNewGame, [](Game& game) { game.newGame(); }},
    {ScreenIntro, [](Game& game) { game.introFrame(); }},
    {ScreenEnding, [](Game& game) { game.endingFrame(); }},
    {ScreenMenu, [](Game& game) { game.menuFrame(3); }},
    {ScreenHighscores, [](Game& game) { game.menuFrame(4); }},
    {ScreenGreeting, [](Game& game) { game.menuFrame(5); }},
    {ScreenLogos, [](Game& game) { game.logoFrame(); }},
};

// Hands one waiting window message to the window procedure; false when none waits.
bool handleMessage(Game& game) {
    platform::WindowEvent event;
    if (!mainWindow || !mainWindow->nextEvent(event)) return false;
    if (event.type == platform::WindowEvent::Type::Close) {
        destroyMainWindow(game);
    } else if (!event.repeat) {
        // Esc, F1 and F3 act on a press: a held Esc must not go on to quit from the
        // menu it just led to.
        windowProc(game, WindowMessage::KeyDown, event.key);
    }
    return true;
}

// A screen step normally ends with a flip, which paces the screens to the display.
// A step that neither flipped nor let any time pass would have the loop spin, so the
// loop then rests for a millisecond or until the next message.
void runScreens(Game& game) {
    const std::uint64_t flipsBefore = flipCount();
    const std::uint32_t before = timeGetTime();
    dispatchScreens(game);
    const std::uint32_t after = timeGetTime();
    if (flipCount() == flipsBefore && after == before) idleUntil(after + 1);
}

}  // namespace

std::span<const ScreenOperation> screenOperations() { return screenTable; }

void dispatchScreens(Game& game, std::span<const ScreenOperation> operations) {
    for (const ScreenOperation& operation : operations) {
        if (game.screenState() == operation.state) operation.run(game);
    }
}

void dispatchScreens(Game& game) { dispatchScreens(game, screenTable); }

void mainLoopPass(Game& game, std::uint32_t& lastFlip) {
    if (handleMessage(game)) return;
    if (game.screenState() != ScreenPlay) {
        runScreens(game);
        return;
    }
    if (game.frameReady) {
        game.playFrame();
        game.playFrames += 1;
        game.eyeEvent(EyeTick, 0);
        game.frameReady = false;
    }
    if (!elapsedMoreThan(timeGetTime(), lastFlip, FlipInterval)) {
        // Nothing is due before the first reading strictly later than the deadline.
        idleUntil(lastFlip + FlipInterval + 1);
        return;
    }
    flipDisplay();
    game.frameReady = true;
    lastFlip = timeGetTime();
}

int runMainLoop(Game& game, std::uint32_t flipDeadline) {
    std::uint32_t lastFlip = flipDeadline - FlipInterval;
    while (!quitPosted()) mainLoopPass(game, lastFlip);
    clearQuitMessage();
    return 0;
}

bool startUp(Game& game, const StartOptions& options) {
    clearQuitMessage();
    mainWindow = createMainWindow();
    if (!mainWindow) return reportError("Fehler beim Erzeugen des Fenster");
    if (!initDisplay()) return reportError("Fehler beim Erzeugen von Direktdraw");
    mainWindow->hideCursor();
    platform::Clock* clock = platform::services().clock;
    if (!clock || !clock->hasPerformanceCounter()) return reportError("Fehler beim Erzeugen FRAMEConter");
    game.sound.load();
    game.input.init(mainWindow);
    platform::srand(options.seed ? *options.seed : timeGetTime());
    return true;
}

int gameMain(Game& game, const StartOptions& options) {
    if (!startUp(game, options)) return 0;
    game.setScreenState(ScreenLogos);
    game.screenStep = 0;
    game.score = 0;
    return runMainLoop(game, timeGetTime() + FlipInterval);
}
