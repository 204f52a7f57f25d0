// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests that open a real window: X commands (xdotool, xwd), a
// screenshot of the game window as the X server holds it, process times and small
// WAVE files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace window_support {

// True when an X display is set; the window tests skip themselves otherwise, or fail
// under CI (support/needed_tools.h).
bool haveDisplay();

// Runs a shell command and returns its exit status.
int run(const std::string& command);

// What a shell command writes to its standard output.
std::string outputOf(const std::string& command);

// A picture in xwd's window dump format. Null when it cannot be read.
std::unique_ptr<platform::Image> readXwd(const std::string& file);

// The window named title as the X server shows it, read with xwd. Null on failure.
std::unique_ptr<platform::Image> screenshotWindow(const std::string& title);

// The game as a child process with extra environment words (NAME=value sets, a bare
// NAME unsets) and its stderr in a file; killed with the process group it leads (a
// script's children too) if a test leaves it running.
class GameProcess {
public:
    GameProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::filesystem::path& errorFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit status, or -1 when the game has not ended within the time.
    int waitForExit(int ms);
    // Sends the game (not its process group) a signal.
    void signal(int number);

private:
    int pid_ = -1;
    bool exited_ = false;
};

// An X server of its own, with one screen of the given size, for a test that needs
// another screen than the one the tests run on (a small one, a wide one). It ends
// with the object.
class OwnScreen {
public:
    OwnScreen(int width, int height);
    bool ready() const { return ready_; }
    const std::string& display() const { return display_; }  // ":N"
    // A shell command run against this screen, and what it writes.
    int run(const std::string& command) const;
    std::string outputOf(const std::string& command) const;
    // The whole screen, read with xwd; null on failure.
    std::unique_ptr<platform::Image> shot() const;

private:
    std::string display_;
    std::unique_ptr<GameProcess> server_;
    bool ready_ = false;
};

// The id of the window named title, waited for up to 15 s; empty when none came.
std::string waitForWindow(const std::string& title);

// Asks the window to close the way a window manager does for its close button
// (WM_DELETE_WINDOW); false when the X display or the window cannot be reached.
bool requestClose(const std::string& windowId);

// Real key events through the X test extension, to the focused window. Keys the
// game reads as state are held for several frames, as a finger would.
void pause(int ms);
void keyDown(const char* key);
void keyUp(const char* key);
void tap(const char* key, int afterMs = 400);
void hold(const char* key, int ms);

double processSeconds();  // user + system time of this process
double wallSeconds();

// A 16-bit PCM WAVE file whose every sample has the same value.
void writeConstantWave(const std::filesystem::path& file, int channels, int sampleRate, int frames,
                       std::int16_t value);

// The 16-bit samples of a raw file, as the disk audio driver writes them.
std::vector<std::int16_t> readSamples(const std::filesystem::path& file);

}  // namespace window_support
