// SPDX-License-Identifier: GPL-3.0-or-later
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
    std::uint64_t spinLimit = 0;  // readings at one moment before the clock creeps on; 0: never
};

class HeadlessBackend {
public:
    explicit HeadlessBackend(const HeadlessOptions& options);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool loadScript(std::string& error);  // parses inputFile; false with a one-line error
    // Adds key-script lines (their times since the start) to what is still to come;
    // false with a one-line error.
    bool addToScript(std::string_view lines, std::string& error);
    void closeWindowAt(std::uint32_t reading) { timeline_.closeAt(sinceStart(reading)); }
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
    HeadlessDialogs& dialogs() { return dialogs_; }
    void setKeys(const KeyState& state) { timeline_.setKeys(state); }
    HeadlessFaults& faults() { return faults_; }
    const HeadlessLog& log() const { return log_; }
    HeadlessLog& log() { return log_; }

private:
    HeadlessOptions options_;
    Timeline timeline_;
    HeadlessFaults faults_;
    HeadlessLog log_;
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
