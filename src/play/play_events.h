// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rules of one play frame did, in the order it happened. The rules change
// the state and record here; the frame then shows it all (sounds, panel, pictures,
// the ball's death), so the level tools can run the rules with nothing drawn.
#include <cassert>
#include <cstdint>

#include "play/grid.h"

enum class PlayEventKind : std::uint8_t {
    Bounce,        // the ball turned at the top or bottom of the play area, or met a stone
    StoneCleared,  // a colour stone met in its own colour is gone
    StonePushed,   // a push stone moved one cell
    BallDied,      // the ball met a death stone
};

struct PlayEvent {
    PlayEventKind kind = PlayEventKind::Bounce;
    Cell cell{};            // the cleared stone; the pushed stone's old cell
    Cell target{};          // the pushed stone's new cell
    std::int32_t stone = 0;  // the pushed stone's value
    std::int32_t steps = 0;  // the push glide's length
    std::int32_t score = 0;  // the score with the cleared stone
    bool lastStone = false;  // the cleared stone ended the level
    bool gameOver = false;   // the death took the last ball
    // Where the ball was drawn in the last frame and in the one before: its death
    // erases it there from the two pages.
    std::int32_t shownX = 0, shownY = 0;
    std::int32_t shownBeforeX = 0, shownBeforeY = 0;
};

class PlayEvents {
public:
    // Enough for any frame: the ball's move adds at most its turn at the top or bottom,
    // and each of the four probes at most its bounce and what its stone did (cleared,
    // pushed, or the death, after which no probe runs). Nothing else adds events.
    static constexpr int TurnEvents = 1;
    static constexpr int Probes = 4;
    static constexpr int EventsPerProbe = 2;
    static constexpr int Capacity = TurnEvents + Probes * EventsPerProbe;

    void clear() { count = 0; }
    void add(const PlayEvent& event) {
        assert(count < Capacity && "a play frame made more events than its rules can");
        if (count < Capacity) list[count++] = event;
    }
    const PlayEvent* begin() const { return list; }
    const PlayEvent* end() const { return list + count; }
    int size() const { return count; }
    bool contains(PlayEventKind kind) const {
        for (const PlayEvent& event : *this)
            if (event.kind == kind) return true;
        return false;
    }

    // The level time before the frame counted it down: the panel shows this figure.
    std::int32_t shownTime = 0;
    // The ball shows its hit pose in this frame.
    bool hitPose = false;

private:
    PlayEvent list[Capacity] = {};
    int count = 0;
};
