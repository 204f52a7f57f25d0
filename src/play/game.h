// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one object that outlives a frame: every sprite, picture, counter and member
// object of the game. A plain record: its state can be dumped and compared.
#include <cstdint>
#include <optional>
#include <string>

#include "display/sprite.h"
#include "display/surface.h"
#include "input/input_devices.h"
#include "play/grid.h"
#include "play/play_events.h"
#include "play/play_state.h"
#include "play/side_panel.h"
#include "play/stone_kinds.h"
#include "play/highscore_entry.h"
#include "play/level_parser.h"
#include "shell/screen_state.h"
#include "sound/sound_system.h"

// The level file of a level (1 to 14), such as "level\level10.dat" for level 3; null
// outside 1 to 14.
const char* levelFilePath(int level);
// The game's box for a level it cannot play: the file's name, the line and the reason.
std::string levelFaultMessage(const std::string& name, const LevelFault& fault);

enum EyeEvent : std::int32_t {
    EyeReset = 0,
    EyeTick = 1,
    EyePlace = 2,
    EyeRoll = 4,
    EyeSweep = 5,
    EyeStare = 6,
    EyeFlicker = 7,
    EyeGlanceSame = 8,
    EyeGlanceCross = 9,
    EyeWink = 10,
    EyeFollowBall = 11,
};

constexpr int KillSlots = 5;
constexpr int PushSlots = 2;
constexpr int LastLevel = 14;
constexpr int NameLength = 27;

class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    ScreenState screenState() const { return screenState_; }
    // A new screen starts with no tap of the one before still to be read.
    void setScreenState(ScreenState value) {
        if (value != screenState_) input.forgetTaps();
        screenState_ = value;
    }

    // Play.
    void newGame();
    // A level that cannot be played is reported in a box and the menu follows.
    void startLevel(int advance);
    bool setUpLevel();
    // The current level's file (or the test level) into the grid and the header
    // fields; false, with levelFault said, when it cannot be played.
    bool loadLevel();
    void takeLevel(const LoadedLevel& loaded);
    void playFrame();  // playRules(), then presentEvents() and the frame's drawing
    // The parts of the level set-up that concern the rules alone (grid, header
    // fields, ball and slots); setUpLevel() runs them too. With no display at all
    // the level tools use this and playRules() to run the game's own rules.
    bool setUpLevelRules();

    // The rules of a play frame (play_rules.h) on this game's state: they change it,
    // record in events what happened, and the screen state follows; nothing is
    // drawn, played or waited for.
    void playRules();
    PlayState playState() const;  // the ball's places from its sprite
    void takePlayState(const PlayState& state);
    void followEvents(int from);  // the screen state after the events from this one on
    // Pieces of the rules on this game's state, appending to events.
    void checkCollisions();
    void clearColourStone(int column, int row);
    void pushStone(int column, int row, int targetColumn, int targetRow, int steps);
    bool loseLife();  // a ball gone, by F3; true when it was the last
    void followLostLife(bool gameOver);

    // What the player sees and hears of them.
    void presentEvents();  // sounds, panel numbers, break-ups, glides, a death last
    void playSounds(const PlayEvent& event);
    void showBreakUp(Cell cell);
    void showPushGlide(const PlayEvent& push);
    void showBallDeath(const PlayEvent& death);  // blocks for the animation and its waits
    void showGameOver();  // the text and the 5 s wait; blocks
    void advanceAnimations();  // the break-up and push slots, one step each
    void drawBall();
    void showTime();  // the level time on the panel, and the random eyes
    void startRandomEyes();

    // Pieces of the set-up and the transition.
    void resetBallAndSlots();  // ballUp 1, the seven slots free, the ball at its start
    void paintStones();        // the grid's stones into levelPicture and stoneLayer
    void showPanelNumber(int value, PanelSpot spot);  // opaque, onto both pages
    void payTimeBonus();

    // The eyes.
    void eyeEvent(std::int32_t event, std::int32_t param);
    void eyeTick();

    // Screens.
    void logoFrame();
    void introFrame();
    void endingFrame();
    void menuFrame(int entryStep);

    // Sprites.
    Sprite ball;
    Sprite stoneSprite;
    Sprite ballDeath;
    Sprite killSprites[KillSlots];
    Sprite eye1;
    Sprite eye2;
    Sprite pushSprites[PushSlots];

    // Animation and play counters.
    std::int32_t killSteps[KillSlots] = {};
    std::int32_t pushSteps[PushSlots] = {};
    // Pages a push glide caught by a second push still has to leave (2, 1, 0).
    std::int32_t pushPagesToLeave[PushSlots] = {};
    std::int32_t deathSteps = 0;
    std::int32_t hitFrames = 0;
    bool frameReady = false;
    std::int32_t stonesLeft = 0;
    std::int32_t score = 0;
    std::int32_t timeLeft = 0;
    std::int32_t lives = 0;

    // Screen-step fields (the eye animation during play).
    std::int32_t screenStep = 0;
    std::int32_t screenCounter = 0;
    std::int32_t screenValue = 0;
    std::int32_t eyeFlag = 0;
    float screenSpeed = 0.0f;
    std::uint32_t screenTime = 0;
    std::int32_t eyeDuration = 0;

    // Pictures.
    Surface screenBackground;
    Surface levelPicture;
    Surface stoneLayer;
    Surface screenPictures[3];

    // Member objects and ball state.
    InputDevices input;
    std::int32_t ballX = 0;
    std::int32_t ballY = 0;
    std::int32_t ballColour = 0;
    std::int32_t level = 0;
    ScreenState screenState_ = 0;
    std::int32_t ballUp = 0;
    std::int32_t grid[GridSize][GridSize] = {};  // [column][row]
    HighscoreEntry highscores[HighscoreCount] = {};
    char entryLetter = 'A';
    char entryName[NameLength + 1] = {};
    const char* placeName = "";
    SoundSystem sound;

    // What the rules of the running play frame did.
    PlayEvents events;

    // Counters kept for the headless dump and the benchmarks.
    std::uint64_t playFrames = 0;

    // Test and replay option: a new game starts at this level (1 to 14).
    std::int32_t firstLevel = 1;
    // The editor's test play: this level's bytes read in place of the level's file.
    struct TestLevel {
        std::string name;
        std::string bytes;
    };
    std::optional<TestLevel> testLevel;
    // Why the last level could not be loaded, as the box says it; empty after a load.
    std::string levelFault;
    // "his.dat" beside the data, or the file in the player's own data folder when
    // the game is installed (chosen at launch).
    std::string highscorePath = HighscoreFileName;
    // A damaged or unreadable table was reported and has not been whole since.
    bool highscoreFaultReported = false;
};
