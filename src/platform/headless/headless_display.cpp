#include "platform/headless/headless_services.h"

namespace platform {

std::uint64_t nextRefreshBoundary(std::uint64_t elapsedMs, int refreshHz) {
    const std::uint64_t hz = refreshHz > 0 ? static_cast<std::uint64_t>(refreshHz) : 60;
    // Boundary k, rounded half up: (2000 k + hz) / (2 hz).
    auto boundary = [hz](std::uint64_t k) { return (2000 * k + hz) / (2 * hz); };
    std::uint64_t k = elapsedMs * hz / 1000;
    if (k > 0) --k;
    while (boundary(k) <= elapsedMs) ++k;
    return boundary(k);
}

bool HeadlessDisplay::open(int width, int height) {
    std::unique_ptr<Image> primary = makeImage(width, height);
    std::unique_ptr<Image> back = makeImage(width, height);
    if (!primary || !back) return false;
    primary_ = std::move(primary);
    back_ = std::move(back);
    primary_->trackChanges();
    back_->trackChanges();
    open_ = true;
    return true;
}

// Like a display that waits for its vertical blank, a flip returns at the next
// refresh boundary, also when the pages are gone.
void HeadlessDisplay::flip() {
    if (open_) {
        primary_->swapPixels(*back_);
        ++flips_;
    }
    timeline_.advanceTo(nextRefreshBoundary(timeline_.elapsedMs(), refreshHz_));
}

}  // namespace platform
