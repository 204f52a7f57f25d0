// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which refresh boundary a flip returns at, on a counter of the backend's own (ticks
// of the performance counter): boundaries lie at whole periods from the moment the
// display opened. A flip returns at the first boundary after the one it returned at
// last time, and never before now; flips never outrun the boundaries.
#include <cstdint>

namespace platform {

class RefreshPacing {
public:
    // What a flip that comes after the boundary it is due for does:
    enum class LateFlip {
        WaitsForTheNext,  // returns at the next boundary after now
        ReturnsAtOnce,    // returns at once, at the boundary just passed: a frame that is
                          // just late does not halve the rate
    };

    RefreshPacing(std::uint64_t ticksPerSecond, int refreshHz, LateFlip late);

    void start(std::uint64_t now);  // the display opened
    // The tick at which a flip made at now returns; that boundary is taken.
    std::uint64_t flipReturnsAt(std::uint64_t now);
    std::uint64_t boundaryTaken() const { return lastBoundary_; }  // counted from the start

private:
    std::uint64_t ticksPerSecond_;
    std::uint64_t refreshHz_;
    LateFlip late_;
    std::uint64_t start_ = 0;
    std::uint64_t lastBoundary_ = 0;
};

}  // namespace platform
