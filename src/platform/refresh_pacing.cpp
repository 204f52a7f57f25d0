// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/refresh_pacing.h"

#include <algorithm>

namespace platform {

RefreshPacing::RefreshPacing(std::uint64_t ticksPerSecond, int refreshHz, LateFlip late)
    : ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1),
      refreshHz_(static_cast<std::uint64_t>(refreshHz > 0 ? refreshHz : 60)),
      late_(late) {}

void RefreshPacing::start(std::uint64_t now) {
    start_ = now;
    lastBoundary_ = 0;
}

// In whole numbers: boundary k lies at the tick k * ticksPerSecond / refreshHz, rounded
// up, so that a flip never returns before it.
std::uint64_t RefreshPacing::flipReturnsAt(std::uint64_t now) {
    const std::uint64_t passed = (now - start_) * refreshHz_ / ticksPerSecond_;
    const std::uint64_t fromNow = late_ == LateFlip::WaitsForTheNext ? passed + 1 : passed;
    lastBoundary_ = std::max(fromNow, lastBoundary_ + 1);
    return start_ + (lastBoundary_ * ticksPerSecond_ + refreshHz_ - 1) / refreshHz_;
}

}  // namespace platform
