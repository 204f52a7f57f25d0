// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include "platform/regular_file.h"
#include "platform/text/system_text.h"

namespace platform {

// Builds the machine around one timeline, one set of faults and one log; the devices hold
// references to these, so time moved by one device is seen by the others. Script text is parsed
// into events and handed to the timeline, and the game reaches the devices through the plain
// pointers that services gives out, which are good only while this object lives.
HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : options_(options),
      timeline_(options.clockStart, options.runMs),
      window_(timeline_, faults_, log_),
      clock_(timeline_, faults_, log_, options.spinLimit),
      display_(timeline_, options.refreshHz, faults_, log_),
      dialogs_(timeline_, log_),
      keyboard_(timeline_, faults_, log_),
      mouse_(timeline_),
      text_(makeSystemTextWriter()) {}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::loadScript(std::string& error) {
    if (options_.inputFile.empty()) return true;
    // Far more than the longest script of a whole game, far less than a device's
    // endless stream.
    constexpr std::size_t KeyScriptLimit = 16u << 20;
    std::string text;
    const FileReading reading = readRegularFile(options_.inputFile.c_str(), text, KeyScriptLimit);
    if (reading != FileReading::Read) {
        error = "the key script " + options_.inputFile + " " + describe(reading, KeyScriptLimit);
        return false;
    }
    std::vector<ScriptEvent> events;
    std::string problem;
    if (!parseKeyScript(text, events, problem)) {
        error = options_.inputFile + ": " + problem;
        return false;
    }
    // Replaces all that was still to come, where addToScript merges. It runs last, so a failed
    // load leaves the timeline as it was.
    timeline_.setScript(std::move(events));
    return true;
}

bool HeadlessBackend::addToScript(std::string_view lines, std::string& error) {
    std::vector<ScriptEvent> events;
    if (!parseKeyScript(lines, events, error)) return false;
    // Lines whose time has already passed take effect at once.
    timeline_.addToScript(events);
    return true;
}

std::uint32_t HeadlessBackend::refreshesAfter(std::uint32_t reading, int count) const {
    // At 60 Hz with clockStart 1000000, reading 1000020 and count 2 go from 20 to 33 to 50 and
    // give 1000050. A count of 0 gives the reading back.
    std::uint64_t elapsed = sinceStart(reading);
    for (int i = 0; i < count; ++i) elapsed = nextRefreshBoundary(elapsed, options_.refreshHz);
    return options_.clockStart + static_cast<std::uint32_t>(elapsed);
}

Services HeadlessBackend::services() {
    Services all;
    all.window = &window_;
    all.clock = &clock_;
    all.display = &display_;
    all.text = text_.get();
    all.dialogs = &dialogs_;
    all.keyboard = &keyboard_;
    all.audio = &audio_;
    all.mouse = &mouse_;
    return all;
}

}  // namespace platform
