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

class HeadlessWindow : public Window {
public:
    explicit HeadlessWindow(Timeline& timeline) : timeline_(timeline) {}
    bool create(const char* title) override;
    void destroy() override;
    bool nextEvent(WindowEvent& event) override;
    void hideCursor() override {}

private:
    Timeline& timeline_;
};

class HeadlessClock : public Clock {
public:
    explicit HeadlessClock(Timeline& timeline) : timeline_(timeline) {}
    std::uint32_t now() override { return timeline_.now(); }
    void sleepUntil(std::uint32_t time) override;
    void idleUntil(std::uint32_t time) override;
    bool hasPerformanceCounter() override { return true; }

private:
    Timeline& timeline_;
};

class HeadlessDisplay : public Display {
public:
    HeadlessDisplay(Timeline& timeline, int refreshHz) : timeline_(timeline), refreshHz_(refreshHz) {}
    bool open(int width, int height) override;
    void close() override { open_ = false; }
    Image* primary() override { return open_ ? primary_.get() : nullptr; }
    Image* back() override { return open_ ? back_.get() : nullptr; }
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

class HeadlessDialogs : public Dialogs {
public:
    void messageBox(std::string_view text, std::string_view caption) override;
    void debugOutput(std::string_view text) override;
    const std::vector<RecordedMessage>& messages() const { return messages_; }

private:
    std::vector<RecordedMessage> messages_;
};

// Always in front: never lost.
class HeadlessKeyboard : public Keyboard {
public:
    explicit HeadlessKeyboard(Timeline& timeline) : timeline_(timeline) {}
    bool open() override { return true; }
    void close() override {}
    bool read(KeyState& state) override;
    void acquire() override {}

private:
    Timeline& timeline_;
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
    bool open() override { return true; }
    void close() override {}
    int load(const char* gamePath) override;
    void playEffect(int) override {}
    void playMusic(int, int) override {}
    void stopAll() override {}

private:
    int loaded_ = 0;
};

}  // namespace platform
