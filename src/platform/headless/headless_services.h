// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services of a headless run: memory pages, a virtual clock, scripted keys,
// boxes that close at once, and sounds that are read and checked but never played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/timeline.h"
#include "platform/services.h"
#include "platform/shown_picture.h"

namespace platform {

struct RecordedMessage {
    std::string caption;
    std::string text;  // bytes as given (Windows-1252)
};

// For tests: what a machine lacks, so that the start-up's failures can be met. Each
// may be set at any time and holds from the next call on.
struct HeadlessFaults {
    bool noWindow = false;              // the window cannot be made
    bool noDisplayMode = false;         // the display does not open
    bool noPrimaryPage = false;         // opened, but without a visible page
    bool noBackPage = false;
    bool noPerformanceCounter = false;
    bool noKeyboard = false;            // the keyboard does not open
    bool keyboardLost = false;          // reads fail until the next acquire()
};

// What the game asked of the machine: the set-up calls in their order ("window",
// "display", "cursor", "counter", "keyboard"), and counts of the rest.
struct HeadlessLog {
    std::vector<std::string> setUp;
    std::string title;
    bool cursorHidden = false;
    int windowDestroys = 0;
    int displayCloses = 0;
    int keyboardOpens = 0;
    int keyboardCloses = 0;
    int keyboardAcquires = 0;
    int keyboardReads = 0;
    std::string debugText;                 // everything written as debug output
    std::vector<std::uint32_t> flipTimes;  // the clock reading at which each flip returned
    std::uint64_t clockCreeps = 0;         // see HeadlessClock
};

class HeadlessWindow : public Window {
public:
    HeadlessWindow(Timeline& timeline, const HeadlessFaults& faults, HeadlessLog& log)
        : timeline_(timeline), faults_(faults), log_(log) {}
    bool create(const char* title) override;
    void destroy() override;
    bool nextEvent(WindowEvent& event) override;
    void hideCursor() override;

private:
    Timeline& timeline_;
    const HeadlessFaults& faults_;
    HeadlessLog& log_;
};

// A game that reads the clock again and again without waiting would stand still on a
// virtual clock; with a spin limit, past that many readings at one moment the clock
// creeps on by a millisecond (counted in the log), so a test of such a loop fails
// instead of hanging.
class HeadlessClock : public Clock {
public:
    HeadlessClock(Timeline& timeline, const HeadlessFaults& faults, HeadlessLog& log, std::uint64_t spinLimit)
        : timeline_(timeline), faults_(faults), log_(log), spinLimit_(spinLimit) {}
    std::uint32_t now() override;
    void sleepUntil(std::uint32_t time) override;
    void idleUntil(std::uint32_t time) override;
    bool hasPerformanceCounter() override;

private:
    Timeline& timeline_;
    const HeadlessFaults& faults_;
    HeadlessLog& log_;
    std::uint64_t spinLimit_;
    std::uint64_t readsAtThisMoment_ = 0;
    std::uint64_t lastReading_ = 0;
};

class HeadlessDisplay : public Display {
public:
    HeadlessDisplay(Timeline& timeline, int refreshHz, const HeadlessFaults& faults, HeadlessLog& log)
        : timeline_(timeline), refreshHz_(refreshHz), faults_(faults), log_(log) {}
    bool open(int width, int height) override;
    void close() override;
    Image* primary() override { return open_ && !faults_.noPrimaryPage ? primary_.get() : nullptr; }
    Image* back() override { return open_ && !faults_.noBackPage ? back_.get() : nullptr; }
    void flip() override;
    bool isOpen() const override { return open_; }

    const Image* visiblePage() const { return primary_.get(); }
    std::uint64_t flips() const { return flips_; }

    // For tests: from now on every flip also feeds a screen of its own with only what
    // the window's display would send, and counts what went to it.
    struct PresentWatch {
        std::uint64_t flips = 0;
        std::uint64_t flipsSendingNothing = 0;
        std::uint64_t pixelsSent = 0;
        std::uint64_t flipsShowingOtherThanThePage = 0;  // must stay 0
    };
    void watchPresents();
    const PresentWatch& presentWatch() const { return watch_; }

private:
    void feedWatchedScreen();

    Timeline& timeline_;
    int refreshHz_;
    const HeadlessFaults& faults_;
    HeadlessLog& log_;
    bool open_ = false;
    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::uint64_t flips_ = 0;
    bool watching_ = false;
    std::unique_ptr<ShownPicture> watched_;
    PresentWatch watch_;
};

// The refresh boundaries lie at k * 1000 / refreshHz ms after the start, rounded to
// whole ms; this is the first one strictly after elapsedMs.
std::uint64_t nextRefreshBoundary(std::uint64_t elapsedMs, int refreshHz);

// A box closes at once, unless a test lets it stay open a while (a player reading it).
class HeadlessDialogs : public Dialogs {
public:
    HeadlessDialogs(Timeline& timeline, HeadlessLog& log) : timeline_(timeline), log_(log) {}
    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;
    const std::vector<RecordedMessage>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }
    void keepBoxesOpenFor(std::uint32_t ms) { openMs_ = ms; }

private:
    Timeline& timeline_;
    HeadlessLog& log_;
    std::vector<RecordedMessage> messages_;
    std::uint32_t openMs_ = 0;
};

// Always in front, unless the faults say it was lost.
class HeadlessKeyboard : public Keyboard {
public:
    HeadlessKeyboard(Timeline& timeline, HeadlessFaults& faults, HeadlessLog& log)
        : timeline_(timeline), faults_(faults), log_(log) {}
    bool open() override;
    void close() override { ++log_.keyboardCloses; }
    bool read(KeyState& state) override;
    void acquire() override;
    void forgetTaps() override { timeline_.forgetTaps(); }

private:
    Timeline& timeline_;
    HeadlessFaults& faults_;
    HeadlessLog& log_;
};

class HeadlessMouse : public Mouse {
public:
    explicit HeadlessMouse(Timeline& timeline) : timeline_(timeline) {}
    bool nextEvent(MouseEvent& event) override { return timeline_.takeMouseEvent(event); }
    void showCursor() override {}

private:
    Timeline& timeline_;
};

// Reads every sound file the game opens, so a broken one fails as it would with a
// sound card; the game writes down what it plays (SoundSystem::calls).
class HeadlessAudio : public Audio {
public:
    int load(const char* gamePath) override;
    void playEffect(int) override {}
    void playMusic(int, int) override {}
    void stopAll() override {}

private:
    int loaded_ = 0;
};

}  // namespace platform
