// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_world.h"

#include "display/display.h"
#include "display/pictures.h"
#include "platform/bitmap.h"
#include "platform/random.h"
#include "shell/clock.h"
#include "sound/sound_table.h"

namespace fs = std::filesystem;

namespace play_test {

std::string levelText(int time, int stones, int ballX6, int ballY6, int colour, const std::vector<Row>& rows) {
    std::string text;
    // The cast keeps the low eight bits, so tests can pass 0xFF or 0x90 to get a byte that reads
    // back as negative.
    for (int byte : {time, stones, ballX6, ballY6, colour}) text += static_cast<char>(byte);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += row[i];
            // Each cell takes two characters, so a full row of 18 is 36 bytes and row 1 starts at
            // offset 5 + 36 = 41.
            text += i + 1 < row.size() ? ' ' : '\n';
        }
    }
    return text;
}

std::vector<Row> framed(const std::vector<std::string>& inner) {
    std::vector<Row> rows;
    rows.emplace_back(18, '=');
    // Missing rows and short rows are filled with '0', and longer rows are cut to 16 cells, so the
    // result is always 17 rows of 18.
    for (std::size_t r = 0; r < 15; ++r) {
        std::string cells = r < inner.size() ? inner[r] : std::string();
        cells.resize(16, '0');
        rows.push_back("=" + cells + "=");
    }
    rows.emplace_back(18, '=');
    return rows;
}

std::vector<std::string> withCell(int column, int row, char value) {
    std::vector<std::string> inner(15, std::string(16, '0'));
    // Takes grid coordinates, columns 1 to 16 and rows 1 to 15; framed adds the wall that makes up
    // the offset of one.
    inner[row - 1][column - 1] = value;
    return inner;
}

platform::Pixel frameColour(int sheet, int frame) {
    // Red tells the sheet and green the frame: sheet 0, frame 0 is 0x180C20. Green fits its byte
    // up to frame 20 (21 * 12 = 252); a higher frame would spill into red.
    return static_cast<platform::Pixel>(((sheet + 1) * 0x18) << 16 | ((frame + 1) * 0x0C) << 8 | 0x20);
}

namespace {

struct SheetFile {
    TestSheet sheet;
    PictureId picture;
    // This frame is filled with 0 instead of its flat colour.
    int blackFrame;  // -1: none
};

constexpr SheetFile sheetFiles[] = {
    {SheetBall, PictureBall, -1},        {SheetStones, PictureStones, -1}, {SheetKill, PictureBreakUp, 5},
    {SheetPush, PicturePushStones, 4},   {SheetDeath, PictureBallDeath, -1}, {SheetEye1, PictureEye1, -1},
    {SheetEye2, PictureEye2, -1},
};

// Each frame one flat colour, in the layout the game loads the sheet with.
void writeSheet(const SheetFile& file) {
    const PictureFile& layout = picture(file.picture);
    platform::Image image(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int frame = x / layout.frameWidth;
            image.row(y)[x] = frame == file.blackFrame ? 0 : frameColour(file.sheet, frame);
        }
    platform::writeBitmap(layout.path, image);
}

void writeFlat(const char* path, int width, int height, platform::Pixel colour) {
    platform::Image image(width, height);
    for (auto& pixel : image.pixels()) pixel = colour;
    platform::writeBitmap(path, image);
}

}  // namespace

PlayWorld::PlayWorld(WorldOptions options) {
    // Relative paths work here because the members dir and inside are set up before the
    // constructor body runs.
    fs::create_directories("level");
    fs::create_directories("bilder");
    if (options.pictures) {
        for (const SheetFile& file : sheetFiles) writeSheet(file);
        writeFlat(picture(PicturePlayScreen).path, 800, 600, 0x102030);
        // 560 by 525 is the size of the play area from (35, 35) to (595, 560).
        for (int level = 1; level <= 14; ++level)
            writeFlat(picture(levelPictureId(level)).path, 560, 525, frameColour(SheetLevel, level));
    }

    if (!options.display) {
        // Works on a copy of the installed services, so everything but these three carries over
        // unchanged.
        platform::Services services = platform::services();
        services.display = nullptr;
        services.text = nullptr;
        services.dialogs = nullptr;
        platform::install(services);
    }
    game = std::make_unique<Game>();
    game->sound.load();
    if (options.display) initDisplay();
    // A fixed seed makes the random draws repeat from run to run.
    platform::srand(1);
}

PlayWorld::~PlayWorld() {
    // Destroyed by hand, since as a member the game would otherwise outlive the display released
    // on the next line.
    game.reset();
    releaseDisplay();
}

void PlayWorld::writeLevelFile(int fileNumber, const std::string& bytes) const {
    dir.write("level/level" + std::to_string(fileNumber) + ".dat", bytes);
}

void PlayWorld::startGame(int level) {
    // The level goes in through firstLevel before newGame runs; startLevel gets 1 whatever level
    // is asked for.
    game->firstLevel = level;
    game->setScreenState(ScreenNewGame);
    game->newGame();
    game->startLevel(1);
}

void PlayWorld::setUpRules(int level) {
    // Set first, because the level number decides which file is loaded.
    game->level = level;
    game->setUpLevelRules();
}

void PlayWorld::placeBall(int x, int y, bool up) {
    game->ballX = x;
    game->ballY = y;
    game->ballUp = up ? 1 : 0;
    // The ball object keeps positions apart from ballX and ballY, so both have to be set.
    for (int i = 0; i < 3; ++i) game->ball.setPosition(x, y);
}

void PlayWorld::press(bool left, bool right) { backend.setKeys(fake::keys(left, right, false, false, false)); }

void PlayWorld::waitForRefresh() { waitUntil(afterFlips(now(), 1)); }

std::vector<std::string> PlayWorld::boxTexts() const {
    std::vector<std::string> texts;
    for (const platform::RecordedMessage& box : boxes()) texts.push_back(box.text);
    return texts;
}

// As the main loop runs them: a flip, then a play frame and one tick of the eyes.
void PlayWorld::frames(int count) {
    for (int i = 0; i < count; ++i) {
        flipDisplay();
        if (!directDraw) waitForRefresh();  // the frames keep their pace without a display
        game->playFrame();
        // Counted after playFrame, so the frame runs with the number of frames before it.
        game->playFrames += 1;
        game->eyeEvent(EyeTick, 0);
    }
}

}  // namespace play_test
