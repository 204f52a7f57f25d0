// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_services.h"

#include <utility>

namespace platform {

// Keeps two memory pages; a flip swaps their pixels and then moves the timeline to the first
// refresh boundary after the present. Closing only clears the open flag, so the visible page can
// still be looked at. Once presents are watched, each flip of an open display also updates a
// second picture and compares it with the page.
std::uint64_t nextRefreshBoundary(std::uint64_t elapsedMs, int refreshHz) {
    const std::uint64_t hz = refreshHz > 0 ? static_cast<std::uint64_t>(refreshHz) : 60;
    // Boundary k, rounded half up: (2000 k + hz) / (2 hz).
    auto boundary = [hz](std::uint64_t k) { return (2000 * k + hz) / (2 * hz); };
    // Climbs from below to the first boundary strictly later, so a flip made on a boundary waits
    // for the next: at 60 Hz, 17 ms starts at k = 0 and ends at k = 2, 33 ms.
    std::uint64_t k = elapsedMs * hz / 1000;
    if (k > 0) --k;
    while (boundary(k) <= elapsedMs) ++k;
    return boundary(k);
}

bool HeadlessDisplay::open(int width, int height) {
    log_.setUp.push_back("display");
    if (faults_.noDisplayMode) return false;
    std::unique_ptr<Image> primary = makeImage(width, height);
    std::unique_ptr<Image> back = makeImage(width, height);
    // Both pages must exist before either member is replaced, so a failure keeps the old pair.
    if (!primary || !back) return false;
    primary_ = std::move(primary);
    back_ = std::move(back);
    primary_->trackChanges();
    back_->trackChanges();
    open_ = true;
    // The watched picture takes its size from the pages, so it is made anew for the new ones.
    if (watching_) watchPresents();
    return true;
}

void HeadlessDisplay::close() {
    ++log_.displayCloses;
    open_ = false;
}

void HeadlessDisplay::watchPresents() {
    watching_ = true;
    // Before the first open only the wish is kept; open then calls this again.
    if (!primary_) return;
    watched_ = std::make_unique<ShownPicture>(primary_->width(), primary_->height());
    watched_->show(*primary_, *back_, true);
}

void HeadlessDisplay::feedWatchedScreen() {
    const ChangedArea sent = watched_->show(*primary_, *back_, false);
    ++watch_.flips;
    if (sent.empty()) ++watch_.flipsSendingNothing;
    for (const Rect& rect : sent.rects()) watch_.pixelsSent += static_cast<std::uint64_t>(rect.area());
    if (std::as_const(*primary_).pixels() != watched_->picture().pixels()) ++watch_.flipsShowingOtherThanThePage;
}

// Like a display that waits for its vertical blank, a flip returns at the next
// refresh boundary, also when the pages are gone.
void HeadlessDisplay::flip() {
    if (open_) {
        primary_->swapPixels(*back_);
        ++flips_;
        if (watched_) feedWatchedScreen();
    }
    timeline_.advanceTo(nextRefreshBoundary(timeline_.elapsedMs(), refreshHz_));
    // Read after the advance, so the log holds the time of return.
    if (open_) log_.flipTimes.push_back(timeline_.now());
}

}  // namespace platform
