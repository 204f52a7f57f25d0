// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/timeline.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();

// Escape, F1 and F3 reach the game as window key-downs; the others are keyboard state.
int windowKeyIndex(ScriptKey key) {
    switch (key) {
        case ScriptKey::Escape: return 0;
        case ScriptKey::F1: return 1;
        case ScriptKey::F3: return 2;
        default: return -1;
    }
}

constexpr Key windowKeys[] = {Key::Escape, Key::F1, Key::F3};

bool KeyState::*steeringKey(ScriptKey key) {
    switch (key) {
        case ScriptKey::Left: return &KeyState::left;
        case ScriptKey::Right: return &KeyState::right;
        case ScriptKey::Up: return &KeyState::up;
        case ScriptKey::Down: return &KeyState::down;
        case ScriptKey::Return: return &KeyState::enter;
        default: return nullptr;
    }
}

}  // namespace

Timeline::Timeline(std::uint32_t clockStart, std::uint32_t runMs) : clockStart_(clockStart), runMs_(runMs) {
    advanceTo(0);
}

void Timeline::setScript(std::vector<ScriptEvent> events) {
    script_ = std::move(events);
    nextScripted_ = 0;
    // Events at or before the present take effect at once.
    advanceTo(elapsed_);
}

void Timeline::addToScript(const std::vector<ScriptEvent>& events) {
    std::vector<ScriptEvent> coming(script_.begin() + static_cast<std::ptrdiff_t>(nextScripted_), script_.end());
    coming.insert(coming.end(), events.begin(), events.end());
    std::stable_sort(coming.begin(), coming.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
    setScript(std::move(coming));
}

void Timeline::closeAt(std::uint64_t elapsedMs) {
    runMs_ = elapsedMs;
    advanceTo(elapsed_);
}

int Timeline::earliestRepeat() const {
    int earliest = -1;
    for (int i = 0; i < WindowKeyCount; ++i) {
        if (held_[i].held && (earliest < 0 || held_[i].nextRepeat < held_[earliest].nextRepeat)) earliest = i;
    }
    return earliest;
}

std::uint64_t Timeline::nextHappening() const {
    std::uint64_t next = Never;
    if (nextScripted_ < script_.size()) next = script_[nextScripted_].timeMs;
    if (const int key = earliestRepeat(); key >= 0) next = std::min(next, held_[key].nextRepeat);
    if (!closeQueued_) next = std::min<std::uint64_t>(next, runMs_);
    return next;
}

void Timeline::advanceTo(std::uint64_t elapsedMs) {
    elapsed_ = std::max(elapsed_, elapsedMs);
    // Everything due by now, earliest first. At equal times a scripted event comes
    // before a repeat (so a release stops the repeat due at that moment), and both
    // before the close.
    for (;;) {
        const std::uint64_t scripted = nextScripted_ < script_.size() ? script_[nextScripted_].timeMs : Never;
        const int repeating = earliestRepeat();
        const std::uint64_t repeatAt = repeating >= 0 ? held_[repeating].nextRepeat : Never;
        const std::uint64_t closeAt = closeQueued_ ? Never : runMs_;
        const std::uint64_t next = std::min({scripted, repeatAt, closeAt});
        if (next == Never || next > elapsed_) return;
        if (scripted == next) {
            apply(script_[nextScripted_++]);
        } else if (repeatAt == next) {
            repeat(repeating);
        } else {
            closeQueued_ = true;
            queue({WindowEvent::Type::Close, Key::Escape});
        }
    }
}

namespace {

// The editor's keys reach it as window key-downs too; in a script they do not repeat.
bool editorKey(const ScriptEvent& event, WindowEvent& down) {
    switch (event.key) {
        case ScriptKey::Tab: down.key = Key::Tab; break;
        case ScriptKey::Plus: down.key = Key::Plus; break;
        case ScriptKey::Minus: down.key = Key::Minus; break;
        case ScriptKey::Character:
            down.key = Key::Character;
            down.character = event.character;
            break;
        default: return false;
    }
    return true;
}

}  // namespace

void Timeline::apply(const ScriptEvent& event) {
    if (event.key == ScriptKey::Mouse) {
        if (window_ != WindowState::Gone) mouseEvents_.push_back(event.pointer);
        return;
    }
    if (event.key == ScriptKey::Shift) {
        shift_ = event.down;
        return;
    }
    if (WindowEvent down; editorKey(event, down)) {
        down.shift = shift_;
        if (event.down) queue(down);
        return;
    }
    if (const int index = windowKeyIndex(event.key); index >= 0) {
        held_[index].held = event.down;
        if (event.down) {
            held_[index].nextRepeat = event.timeMs + RepeatDelayMs;
            queue({WindowEvent::Type::KeyDown, windowKeys[index]});
        }
        return;
    }
    bool KeyState::*key = steeringKey(event.key);
    if (!key) return;
    keys_.*key = event.down;
    if (event.down) taps_.wentDown(key, clockStart_ + static_cast<std::uint32_t>(event.timeMs));
}

KeyState Timeline::readKeys() {
    const KeyState held = keys_;
    KeyState state = taps_.take(now());
    state.left |= held.left;
    state.right |= held.right;
    state.up |= held.up;
    state.down |= held.down;
    state.enter |= held.enter;
    return state;
}

// Like a real keyboard queue, repeats do not pile up while the game is not reading
// its messages (say during a five-second wait): a repeat whose key still has an
// unread key-down waiting is merged into it.
void Timeline::repeat(int windowKey) {
    HeldKey& key = held_[windowKey];
    key.nextRepeat += RepeatIntervalMs;
    const bool waiting = std::any_of(windowEvents_.begin(), windowEvents_.end(), [&](const WindowEvent& event) {
        return event.type == WindowEvent::Type::KeyDown && event.key == windowKeys[windowKey];
    });
    if (!waiting) {
        WindowEvent again{WindowEvent::Type::KeyDown, windowKeys[windowKey]};
        again.repeat = true;
        queue(again);
        return;
    }
    // Every further repeat before the next scripted event or the present would be
    // merged as well; step over them at once instead of one by one.
    const std::uint64_t scripted = nextScripted_ < script_.size() ? script_[nextScripted_].timeMs : Never;
    const std::uint64_t limit = std::min(elapsed_ + 1, scripted);
    if (key.nextRepeat < limit) {
        const std::uint64_t steps = (limit - key.nextRepeat + RepeatIntervalMs - 1) / RepeatIntervalMs;
        key.nextRepeat += steps * RepeatIntervalMs;
    }
}

void Timeline::queue(const WindowEvent& event) {
    if (window_ != WindowState::Gone) windowEvents_.push_back(event);
}

void Timeline::windowDestroyed() {
    window_ = WindowState::Gone;
    windowEvents_.clear();
    mouseEvents_.clear();
}

bool Timeline::takeMouseEvent(MouseEvent& event) {
    if (!hasMouseEvent()) return false;
    event = mouseEvents_.front();
    mouseEvents_.pop_front();
    return true;
}

bool Timeline::takeWindowEvent(WindowEvent& event) {
    if (!hasWindowEvent()) return false;
    event = windowEvents_.front();
    windowEvents_.pop_front();
    return true;
}

}  // namespace platform
