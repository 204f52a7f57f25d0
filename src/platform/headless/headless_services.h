#pragma once
// The services of a headless run: memory pages, a virtual clock, scripted keys,
// boxes that close at once, and sound calls written down instead of played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/timeline.h"
#include "platform/services.h"

namespace platform {

struct RecordedMessage {
    std::string caption;
    std::string text;  // bytes as given (Windows-1252)
};

struct RecordedSound {
    std::uint32_t timeMs = 0;  // virtual ms since the start
    std::string call;          // "effect", "music" or "stopAll"
    int sound = -1;            // the handle; -1 for stopAll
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

private:
    Timeline& timeline_;
    int refreshHz_;
    bool open_ = false;
    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::uint64_t flips_ = 0;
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

class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(Timeline& timeline) : timeline_(timeline) {}
    bool open() override { return true; }
    void close() override {}
    int load(const char* gamePath) override;
    void playEffect(int sound) override;
    void playMusic(int sound, int repeats) override;
    void stopAll() override;
    const std::vector<RecordedSound>& sounds() const { return sounds_; }

private:
    bool loaded(int sound) const;
    void record(const char* call, int sound);

    Timeline& timeline_;
    std::vector<bool> valid_;  // one entry per load call; the handle is its index
    std::vector<RecordedSound> sounds_;
};

}  // namespace platform
