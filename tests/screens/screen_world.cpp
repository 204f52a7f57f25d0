#include "screen_world.h"

#include <fstream>
#include <iterator>

#include "display/display.h"
#include "screens/menu_steps.h"
#include "platform/bitmap.h"
#include "shell/clock.h"
#include "shell/game_main.h"
#include "shell/window.h"
#include "sound/sound_table.h"

namespace fs = std::filesystem;

namespace screens_test {

namespace {

platform::HeadlessOptions machineOptions() {
    platform::HeadlessOptions options;
    options.runMs = 0xFFFFFFFFu;  // the window never closes by itself
    return options;
}

// A sheet of flat frames, one pixel per frame: the loader stretches it with nearest
// sampling, so each frame comes out as one exact colour.
void writeSheet(const std::string& file, const std::vector<platform::Pixel>& frames) {
    platform::Image image(static_cast<int>(frames.size()), 1);
    for (std::size_t i = 0; i < frames.size(); ++i) image.row(0)[i] = frames[i];
    fs::create_directories("bilder");
    platform::writeBitmap(("bilder/" + file).c_str(), image);
}

void writePictures() {
    writeSheet("spielauswahl.bmp", {MenuBackgroundColour});
    writeSheet("gruss.bmp", {GreetingColour});
    for (const char* button : {"buttonstart.bmp", "buttonintro.bmp", "buttonliste.bmp", "buttongruss.bmp"})
        writeSheet(button, {ButtonHighlightColour, ButtonNormalColour});
    writeSheet("Pardologo.bmp", {FirstLogoColour});
    writeSheet("tepilogo.bmp", {SecondLogoColour});
    writeSheet("Intro.bmp", {IntroPictureColour});
    writeSheet("loch.bmp", {HoleColour});
    writeSheet("black.bmp", {MaskColour});
    writeSheet("intro_knoddel.bmp", {KnoddelColour, KnoddelColour, KnoddelColour, KnoddelColour});
    writeSheet("knoddelextro.bmp", {KnoddelColour});
    writeSheet("anim_bird.bmp", std::vector<platform::Pixel>(5, BirdColour));
    writeSheet("anim_bird2.bmp", std::vector<platform::Pixel>(4, BirdColour));
    writeSheet("anim_clouds.bmp", {CloudColour});
}

}  // namespace

ScreenWorld::ScreenWorld(WorldOptions options) : backend(machineOptions()), previousDirectory(fs::current_path()) {
    fs::current_path(dir.path());
    if (options.pictures) writePictures();
    platform::Services services = backend.services();
    services.text = &text;
    services.audio = &audio;
    platform::install(services);
    clearQuitMessage();
    mainWindow = createMainWindow();
    initDisplay();
    game = std::make_unique<Game>();
    game->sound.load();
    game->input.init(mainWindow);
}

ScreenWorld::~ScreenWorld() {
    game.reset();
    releaseDisplay();
    mainWindow = nullptr;
    clearQuitMessage();
    platform::install({});
    fs::current_path(previousDirectory);
}

void ScreenWorld::pass() { dispatchScreens(*game); }

void ScreenWorld::passes(int count) {
    for (int i = 0; i < count; ++i) pass();
}

void ScreenWorld::hold(bool left, bool right, bool up, bool down, bool action) {
    platform::KeyState keys;
    keys.left = left;
    keys.right = right;
    keys.up = up;
    keys.down = down;
    keys.enter = action;
    backend.setKeys(keys);
}

void ScreenWorld::press(bool left, bool right, bool up, bool down, bool action) {
    const std::uint32_t stamp = game->screenTime;
    const std::int32_t step = game->screenStep;
    hold(left, right, up, down, action);
    passUntil([&] { return game->screenTime != stamp || game->screenStep != step; }, 1000);
    release();
    // The menu shows a moved highlight on the frame after the read.
    if (game->screenStep == MenuHighlight) pass();
}

void ScreenWorld::escape() { windowProc(*game, WindowMessage::KeyDown, platform::Key::Escape); }

std::uint32_t ScreenWorld::now() const { return timeGetTime(); }

platform::Pixel ScreenWorld::visible(int x, int y) const { return primarySurface->pixel(x, y); }
platform::Pixel ScreenWorld::back(int x, int y) const { return backBuffer->pixel(x, y); }

std::vector<TextCall> ScreenWorld::textsOn(const platform::Image* page) const {
    std::vector<TextCall> found;
    for (const TextCall& call : text.calls)
        if (call.target == page) found.push_back(call);
    return found;
}

bool ScreenWorld::hasText(const std::string& wanted, int x, int y, bool transparent) const {
    for (const TextCall& call : text.calls)
        if (call.text == wanted && call.x == x && call.y == y && call.transparent == transparent) return true;
    return false;
}

void ScreenWorld::writeHighscoreFile(const std::string& bytes) const { dir.write("his.dat", bytes); }

std::string ScreenWorld::highscoreFile() const {
    std::ifstream in(dir / "his.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string highscoreRecord(const std::string& name, std::int32_t score) {
    std::string record(36, '\0');
    for (std::size_t i = 0; i < name.size() && i < 32; ++i) record[i] = name[i];
    const auto value = static_cast<std::uint32_t>(score);
    for (int i = 0; i < 4; ++i) record[32 + i] = static_cast<char>(value >> (8 * i));
    return record;
}

}  // namespace screens_test
