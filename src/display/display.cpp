// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display.h"

#include "shell/report.h"

constinit thread_local platform::Window* mainWindow = nullptr;
constinit thread_local platform::Display* directDraw = nullptr;
constinit thread_local platform::Image* primarySurface = nullptr;
constinit thread_local platform::Image* backBuffer = nullptr;

namespace {
thread_local std::uint64_t flips = 0;
}

bool initDisplay() {
    directDraw = platform::services().display;
    if (!directDraw) return reportError("Fehler beim Anlegen des DirectDraw-Objekts");
    if (!directDraw->open(ScreenWidth, ScreenHeight)) return reportError("Fehler beim Setzen des Kooperationsebene");
    primarySurface = directDraw->primary();
    if (!primarySurface) return reportError("Fehler beim Anlegen der prim\xE4ren Oberfl\xE4" "che");
    backBuffer = directDraw->back();
    if (!backBuffer) return reportError("Fehler beim Anlegen des Puffers");
    return true;
}

// The back page goes with the flip chain; it is cleared as well, so that nothing
// drawn after the release reaches a page that no longer exists.
void releaseDisplay() {
    primarySurface = nullptr;
    backBuffer = nullptr;
    if (directDraw) {
        directDraw->close();
        directDraw = nullptr;
    }
}

void flipDisplay() {
    if (!directDraw || !directDraw->isOpen()) return;
    directDraw->flip();
    ++flips;
    // The pages trade their pictures; a backend may also trade the page objects.
    primarySurface = directDraw->primary();
    backBuffer = directDraw->back();
}

std::uint64_t flipCount() { return flips; }
