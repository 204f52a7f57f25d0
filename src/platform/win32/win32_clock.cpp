// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_clock.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

#include "platform/win32/win32_display.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

constexpr std::int32_t WaitSlice = 10;  // ms; far below a frame of the slowest refresh

// Milliseconds from now until time, read on the wrapping clock: a time up to about
// 24 days ahead counts as ahead, anything else as already passed.
std::int32_t millisecondsUntil(std::uint32_t time, std::uint32_t now) {
    return static_cast<std::int32_t>(time - now);
}

}  // namespace

// Sleep and timeGetTime step by the system's timer period, 15.6 ms unless asked.
Win32Clock::Win32Clock(Win32Context& context) : context_(context) { timeBeginPeriod(1); }

Win32Clock::~Win32Clock() { timeEndPeriod(1); }

std::uint32_t Win32Clock::now() { return timeGetTime(); }

void Win32Clock::sleepUntil(std::uint32_t time) {
    context_.showPrimaryIfChanged();
    // In short sleeps with the window served between them: it answers, and a close
    // request ends the wait.
    for (std::int32_t left = millisecondsUntil(time, now()); left > 0; left = millisecondsUntil(time, now())) {
        if (context_.window && context_.window->serveWindowMessages()) return;
        Sleep(static_cast<DWORD>(std::min(left, WaitSlice)));
    }
}

void Win32Clock::idleUntil(std::uint32_t time) {
    context_.showPrimaryIfChanged();
    if (context_.window && context_.window->hasEvent()) return;
    const std::int32_t left = millisecondsUntil(time, now());
    if (left <= 0) return;
    // Wakes for any message waiting, also one that was looked at but not taken.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

bool Win32Clock::hasPerformanceCounter() {
    LARGE_INTEGER frequency;
    return QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0;
}

}  // namespace platform
