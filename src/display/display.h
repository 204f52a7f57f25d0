#pragma once
// The display globals: the window, the display that creates every surface, and the
// two pages of the flip chain. After every flip the pages trade places, so
// backBuffer then holds the picture that was visible before.
#include <cstdint>

#include "platform/image.h"
#include "platform/services.h"

using Pixel = platform::Pixel;

extern platform::Window* mainWindow;
extern platform::Display* directDraw;
extern platform::Image* primarySurface;
extern platform::Image* backBuffer;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr Pixel ColourKeyMagenta = 0xFF00FF;

bool initDisplay();
void releaseDisplay();
// Shows the back page; waits for the display. Does nothing without a display.
void flipDisplay();
// How many flips flipDisplay() has made since the start.
std::uint64_t flipCount();
