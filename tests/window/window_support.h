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

// True when an X display is set; the window tests skip themselves otherwise.
bool haveDisplay();

// Runs a shell command and returns its exit status.
int run(const std::string& command);

// What a shell command writes to its standard output.
std::string outputOf(const std::string& command);

// A picture in xwd's window dump format. Null when it cannot be read.
std::unique_ptr<platform::Image> readXwd(const std::string& file);

// The window named title as the X server shows it, read with xwd. Null on failure.
std::unique_ptr<platform::Image> screenshotWindow(const std::string& title);

double processSeconds();  // user + system time of this process
double wallSeconds();

// A 16-bit PCM WAVE file whose every sample has the same value.
void writeConstantWave(const std::filesystem::path& file, int channels, int sampleRate, int frames,
                       std::int16_t value);

// The 16-bit samples of a raw file, as the disk audio driver writes them.
std::vector<std::int16_t> readSamples(const std::filesystem::path& file);

}  // namespace window_support
