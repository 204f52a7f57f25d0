// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_world.h"

#include "display/display.h"
#include "display/pictures.h"
#include "screens/menu_steps.h"
#include "platform/bitmap.h"
#include "shell/clock.h"
#include "shell/game_main.h"
#include "shell/window.h"
#include "sound/sound_table.h"

namespace fs = std::filesystem;

namespace screens_test {

namespace {

// A sheet of flat frames, one pixel per frame: the loader stretches it with nearest
// sampling, so each frame comes out as one exact colour.
void writeSheet(PictureId id, platform::Pixel colour, platform::Pixel firstFrame) {
    // One row is enough, as the loader stretches the sheet to its full size.
    platform::Image image(picture(id).frames(), 1);
    // Pixel 0 becomes frame 0, the rest share the other colour.
    for (int i = 0; i < image.width(); ++i) image.row(0)[i] = i == 0 ? firstFrame : colour;
    fs::create_directories("bilder");
    platform::writeBitmap(picture(id).path, image);
}
// For sheets whose frames need not be told apart.
void writeSheet(PictureId id, platform::Pixel colour) { writeSheet(id, colour, colour); }

void writePictures() {
    writeSheet(PictureMenu, MenuBackgroundColour);
    writeSheet(PictureGreeting, GreetingColour);
    // Buttons need two colours because the highlight is a change of frame.
    for (PictureId button : {PictureButtonStart, PictureButtonIntro, PictureButtonList, PictureButtonGreeting})
        writeSheet(button, ButtonNormalColour, ButtonHighlightColour);
    writeSheet(PictureFirstLogo, FirstLogoColour);
    writeSheet(PictureSecondLogo, SecondLogoColour);
    writeSheet(PictureToyLand, IntroPictureColour);
    writeSheet(PictureHole, HoleColour);
    writeSheet(PictureEntryMask, MaskColour);
    writeSheet(PictureStoryKnoddel, KnoddelColour);
    writeSheet(PictureEndingKnoddel, KnoddelColour);
    writeSheet(PictureBird, BirdColour);
    writeSheet(PictureBigBird, BirdColour);
    writeSheet(PictureClouds, CloudColour);
}

}  // namespace

ScreenWorld::ScreenWorld(WorldOptions options) {
    // The pictures must be on disk before a screen loads them. The paths are relative, and the
    // member `inside` has already entered the temporary directory when this body runs.
    if (options.pictures) writePictures();
    openDisplay();
    game = std::make_unique<Game>();
    game->sound.load();
    game->input.init(mainWindow);
}

ScreenWorld::~ScreenWorld() {
    // Members are destroyed only after this body, so without the reset the game would outlive the
    // display that is released next.
    game.reset();
    releaseDisplay();
}

void ScreenWorld::pass() { dispatchScreens(*game); }

void ScreenWorld::passes(int count) {
    for (int i = 0; i < count; ++i) pass();
}

void ScreenWorld::hold(bool left, bool right, bool up, bool down, bool action) {
    backend.setKeys(fake::keys(left, right, up, down, action));
}

void ScreenWorld::press(bool left, bool right, bool up, bool down, bool action) {
    const std::uint32_t stamp = game->screenTime;
    const std::int32_t step = game->screenStep;
    hold(left, right, up, down, action);
    // A read shows as a new time stamp or a new step. In the menu that can take a dozen passes, as
    // keys wait for the 200 ms to run out; the limit of 1000 keeps an unread key from looping on.
    passUntil([&] { return game->screenTime != stamp || game->screenStep != step; }, 1000);
    release();
    // The menu shows a moved highlight on the frame after the read.
    if (game->screenStep == MenuHighlight) pass();
}

// Goes straight to the window procedure, so its effect is there before the next pass.
void ScreenWorld::escape() { windowProc(*game, WindowMessage::KeyDown, platform::Key::Escape); }

platform::Pixel ScreenWorld::visible(int x, int y) const { return primarySurface->pixel(x, y); }
platform::Pixel ScreenWorld::back(int x, int y) const { return backBuffer->pixel(x, y); }

std::vector<TextCall> ScreenWorld::textsOn(const platform::Image* page) const {
    // Copies, so the result stays valid after `clearTexts()`.
    std::vector<TextCall> found;
    for (const TextCall& call : text.calls)
        if (call.target == page) found.push_back(call);
    return found;
}

// Looks at the calls for both pages; use `textsOn()` where the page matters.
bool ScreenWorld::hasText(const std::string& wanted, int x, int y, bool transparent) const {
    for (const TextCall& call : text.calls)
        if (call.text == wanted && call.x == x && call.y == y && call.transparent == transparent) return true;
    return false;
}

void ScreenWorld::writeHighscoreFile(const std::string& bytes) const { dir.write("his.dat", bytes); }

std::string ScreenWorld::highscoreFile() const { return testing_support::readFile(dir / "his.dat"); }

std::string highscoreRecord(const std::string& name, std::int32_t score) {
    // Starts all zero, which pads a short name; the name has bytes 0 to 31 and the score 32 to 35.
    std::string record(36, '\0');
    for (std::size_t i = 0; i < name.size() && i < 32; ++i) record[i] = name[i];
    const auto value = static_cast<std::uint32_t>(score);
    // Lowest byte first: 1234 is 0x04D2 and gives D2 04 00 00.
    for (int i = 0; i < 4; ++i) record[32 + i] = static_cast<char>(value >> (8 * i));
    return record;
}

}  // namespace screens_test
