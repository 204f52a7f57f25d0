#pragma once
// A whole machine in memory for tests, benchmarks and replays: the pages live in
// memory, the clock moves only when the game waits or flips, the keys come from a
// script, boxes close at once and are written down, and sounds play silently. The
// same options and script give the same frames and state, bit for bit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/headless/timeline.h"
#include "platform/services.h"

namespace platform {

struct HeadlessOptions {
    std::string inputFile;            // key script, empty = none
    std::uint32_t runMs = 60000;      // virtual ms until the window "closes"
    std::uint32_t clockStart = 1000000;
    int refreshHz = 60;
};

class HeadlessBackend {
public:
    explicit HeadlessBackend(const HeadlessOptions& options);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool loadScript(std::string& error);  // parses inputFile; false with a one-line error
    Services services();

    const std::vector<RecordedMessage>& messages() const { return dialogs_.messages(); }
    std::uint64_t flips() const { return display_.flips(); }
    std::uint32_t elapsedMs() const { return static_cast<std::uint32_t>(timeline_.elapsedMs()); }
    // Virtual ms since the start at which the clock read reading.
    std::uint32_t sinceStart(std::uint32_t reading) const { return reading - options_.clockStart; }
    // The clock reading count refresh boundaries after reading: where count flips
    // made from there return.
    std::uint32_t refreshesAfter(std::uint32_t reading, int count) const;
    const Image* visiblePage() const { return display_.visiblePage(); }  // kept after the display closes
    HeadlessDisplay& display() { return display_; }
    void setKeys(const KeyState& state) { timeline_.setKeys(state); }

private:
    HeadlessOptions options_;
    Timeline timeline_;
    HeadlessWindow window_;
    HeadlessClock clock_;
    HeadlessDisplay display_;
    HeadlessDialogs dialogs_;
    HeadlessKeyboard keyboard_;
    HeadlessAudio audio_;
    HeadlessMouse mouse_;
    std::unique_ptr<TextWriter> text_;
};

}  // namespace platform
