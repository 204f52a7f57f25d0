// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual time of a headless run and everything that happens at a moment of it:
// the scripted key events, the repeats of held window keys and the window's close.
// Time moves only when asked to (the game sleeps, idles or flips); whatever falls
// due on the way is applied in time order.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/key_taps.h"
#include "platform/services.h"

namespace platform {

// A held Escape, F1 or F3 repeats as a keyboard does.
constexpr std::uint32_t RepeatDelayMs = 500;
constexpr std::uint32_t RepeatIntervalMs = 33;

class Timeline {
public:
    Timeline(std::uint32_t clockStart, std::uint32_t runMs);

    void setScript(std::vector<ScriptEvent> events);
    // Adds events to those still to come; any at or before the present apply at once.
    void addToScript(const std::vector<ScriptEvent>& events);
    // The window closes at elapsedMs instead of at the end of the run.
    void closeAt(std::uint64_t elapsedMs);

    std::uint64_t elapsedMs() const { return elapsed_; }
    std::uint32_t now() const { return clockStart_ + static_cast<std::uint32_t>(elapsed_); }

    // Moves the time forward to elapsedMs (never back) and applies what fell due.
    void advanceTo(std::uint64_t elapsedMs);
    // The moment of the next thing that will happen, or none (max) when nothing will.
    std::uint64_t nextHappening() const;

    // Key-downs wait for the window to exist; once it is gone they are dropped.
    void windowCreated() { window_ = WindowState::Open; }
    void windowDestroyed();
    bool hasWindowEvent() const { return window_ == WindowState::Open && !windowEvents_.empty(); }
    bool takeWindowEvent(WindowEvent& event);

    bool hasMouseEvent() const { return window_ != WindowState::Gone && !mouseEvents_.empty(); }
    bool takeMouseEvent(MouseEvent& event);

    const KeyState& keys() const { return keys_; }  // held at this moment
    // What a keyboard read sees: the held keys and those that went down shortly
    // before, since the last read, even if let go again since.
    KeyState readKeys();
    void forgetTaps() { taps_.forget(); }
    void setKeys(const KeyState& state) { keys_ = state; }

private:
    static constexpr int WindowKeyCount = 3;
    struct HeldKey {
        bool held = false;
        std::uint64_t nextRepeat = 0;
    };

    enum class WindowState { NotYet, Open, Gone };

    void queue(const WindowEvent& event);
    void apply(const ScriptEvent& event);
    void repeat(int windowKey);
    int earliestRepeat() const;

    std::uint32_t clockStart_;
    std::uint64_t runMs_;
    std::uint64_t elapsed_ = 0;
    std::vector<ScriptEvent> script_;
    std::size_t nextScripted_ = 0;
    HeldKey held_[WindowKeyCount];
    bool closeQueued_ = false;
    WindowState window_ = WindowState::NotYet;
    std::deque<WindowEvent> windowEvents_;
    std::deque<MouseEvent> mouseEvents_;
    KeyState keys_;
    bool shift_ = false;
    KeyTaps taps_;
};

}  // namespace platform
