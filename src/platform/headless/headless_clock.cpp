// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>

#include "platform/headless/headless_services.h"

namespace platform {

namespace {

// How far ahead a reading lies, read across the clock's wrap; 0 when already reached.
std::uint64_t aheadOf(std::uint32_t now, std::uint32_t time) {
    // The subtraction wraps and the signed view keeps the direction: now 4294967290 and time 10
    // give 16. More than 2^31 - 1 ms ahead counts as already reached.
    const auto difference = static_cast<std::int32_t>(time - now);
    return difference > 0 ? static_cast<std::uint64_t>(difference) : 0;
}

}  // namespace

bool HeadlessWindow::create(const char* title) {
    // Logged before the fault is looked at, so a failed attempt shows too.
    log_.setUp.push_back("window");
    log_.title = title ? title : "";
    if (faults_.noWindow) return false;
    timeline_.windowCreated();
    return true;
}

void HeadlessWindow::destroy() {
    ++log_.windowDestroys;
    timeline_.windowDestroyed();
}

bool HeadlessWindow::nextEvent(WindowEvent& event) { return timeline_.takeWindowEvent(event); }

void HeadlessWindow::hideCursor() {
    log_.setUp.push_back("cursor");
    log_.cursorHidden = true;
}

std::uint32_t HeadlessClock::now() {
    if (timeline_.elapsedMs() != lastReading_) {
        lastReading_ = timeline_.elapsedMs();
        readsAtThisMoment_ = 0;
    }
    // With a limit of 3, three readings at one moment agree and the fourth moves the clock by 1
    // ms; the next call sees the new time and counts afresh.
    if (spinLimit_ > 0 && ++readsAtThisMoment_ > spinLimit_) {
        timeline_.advanceTo(timeline_.elapsedMs() + 1);
        ++log_.clockCreeps;
    }
    return timeline_.now();
}

bool HeadlessClock::hasPerformanceCounter() {
    log_.setUp.push_back("counter");
    return !faults_.noPerformanceCounter;
}

void HeadlessClock::sleepUntil(std::uint32_t time) {
    timeline_.advanceTo(timeline_.elapsedMs() + aheadOf(timeline_.now(), time));
}

// Wakes early for anything that happens on the way: a key event, a repeat, the close.
void HeadlessClock::idleUntil(std::uint32_t time) {
    // What is already queued must be taken first, or time would pass before the game saw it.
    if (timeline_.hasWindowEvent() || timeline_.hasMouseEvent()) return;
    const std::uint64_t target = timeline_.elapsedMs() + aheadOf(timeline_.now(), time);
    // From 100 towards 500 with a key at 130, this stops at 130. A steering key ends the wait too,
    // though it queues no window event.
    timeline_.advanceTo(std::min(target, timeline_.nextHappening()));
}

}  // namespace platform
