// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display globals: the window, the display that creates every surface, and the
// two pages of the flip chain. After every flip the pages trade places, so
// backBuffer then holds the picture that was visible before.
#include <cstdint>

#include "platform/image.h"
#include "platform/services.h"

using Pixel = platform::Pixel;

// One set per thread, like the services: a thread that opened no display has none,
// so the rules run there draw nothing.
extern constinit thread_local platform::Window* mainWindow;
extern constinit thread_local platform::Display* directDraw;
extern constinit thread_local platform::Image* primarySurface;
extern constinit thread_local platform::Image* backBuffer;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr Pixel ColourKeyMagenta = 0xFF00FF;

bool initDisplay();
void releaseDisplay();
// Shows the back page; waits for the display. Does nothing without a display.
void flipDisplay();
// How many flips flipDisplay() has made since the start.
std::uint64_t flipCount();
