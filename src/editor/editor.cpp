// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's loop, its changes with their undo steps, and the checks after each.
#include "editor/editor.h"

#include <chrono>
#include <cstdio>

#include "display/display.h"
#include "platform/files.h"
#include "platform/regular_file.h"
#include "play/game.h"
#include "shell/clock.h"
#include "shell/report.h"
#include "shell/window.h"

namespace {

// Changes are bracketed by beginChange(), which stores the level for undo, and afterChange(),
// which drops the solver's result and checks the level again. The report from that check decides
// whether save() may write. Each pass of the loop empties the window and mouse queues, takes
// solver news, then draws and flips one frame, so a frame shows the result of all input before it.
constexpr std::size_t UndoLimit = 1000;
// While the solver searches the editor draws no faster than the display would
// show, so a run on a virtual clock gives the search real time as well.
constexpr int FrameMs = 16;

// Both kinds of slash separate folders; a path ending in one gives an empty name.
std::string fileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// name_ reads the member path_, since the parameter has been moved from; this relies on path_
// being declared first.
Editor::Editor(Game& game, std::string path) : game_(game), path_(std::move(path)), name_(fileName(path_)) {}

void Editor::open() {
    std::string bytes;
    const platform::FileReading reading = platform::readRegularFile(path_.c_str(), bytes, LevelFileLimit);
    if (reading == platform::FileReading::Read) {
        // Whatever the file holds, with its faults among the findings; what keeps the
        // game from playing it stays on the status line until the next change.
        const ParsedLevel parsed = parseLevel(bytes);
        level_ = editableLevel(parsed.level);
        // A stored count that differs from the grid counts as set by hand, so check() keeps it: 12
        // in the file with 10 stones stays 12.
        countByHand_ = level_.stonesLeft != colourStonesIn(level_);
        status_ = "Geladen: " + name_;
        if (parsed.fault) status_ = name_ + ", Zeile " + std::to_string(parsed.fault->line) + ": " + parsed.fault->german;
    } else {
        level_ = emptyLevel();
        level_.stonesLeft = colourStonesIn(level_);
        unsaved_ = true;
        status_ = "Neu: " + name_;
    }
    check();
}

void Editor::check() {
    if (!countByHand_) level_.stonesLeft = colourStonesIn(level_);
    // Checks the same bytes that save() would write.
    report_ = checkLevel(name_, levelFileBytes(level_));
}

// Must run before the level is touched. At 1000 steps the oldest is dropped to make room.
void Editor::beginChange() {
    if (undo_.size() >= UndoLimit) undo_.erase(undo_.begin());
    undo_.push_back({level_, countByHand_});
}

void Editor::afterChange() {
    unsaved_ = true;
    quitAsked_ = false;
    // A verdict is about the level as it was.
    solver_.reset();
    check();
}

void Editor::undo() {
    if (undo_.empty()) {
        status_ = "Nichts zur\xFC" "ckzunehmen";
        return;
    }
    level_ = undo_.back().level;
    countByHand_ = undo_.back().countByHand;
    undo_.pop_back();
    // No beginChange() here, so repeated undo walks further back instead of undoing itself.
    afterChange();
    status_ = "Zur\xFC" "ckgenommen";
}

void Editor::save() {
    if (report_.errors > 0) {
        ++counters_.refusedSaves;
        std::string first;
        // Warnings do not block saving, so the first real error is looked for.
        for (const LevelFinding& finding : report_.findings)
            if (finding.error) {
                first = finding.german.empty() ? finding.text : finding.german;
                break;
            }
        status_ = "Nicht gespeichert: " + first;
        showBox(("Nicht gespeichert, der Level hat Fehler:\n" + first).c_str(), "Editor");
        return;
    }
    const std::string bytes = levelFileBytes(level_);
    // On failure unsaved_ stays set, so quitting still asks.
    if (!platform::replaceFile(path_.c_str(), bytes.data(), bytes.size())) {
        status_ = "Speichern fehlgeschlagen";
        showBox(("Speichern fehlgeschlagen: " + path_).c_str(), "Editor");
        return;
    }
    ++counters_.saves;
    unsaved_ = false;
    status_ = "Gespeichert: " + name_;
}

// The first request only warns; the second succeeds unless afterChange() has cleared quitAsked_ in
// between.
bool Editor::requestQuit() {
    if (unsaved_ && !quitAsked_) {
        quitAsked_ = true;
        status_ = "Nicht gespeichert! Esc noch einmal beendet";
        return false;
    }
    return true;
}

void Editor::run() {
    if (platform::Mouse* mouse = platform::services().mouse) mouse->showCursor();
    auto frameStart = std::chrono::steady_clock::now();
    while (!quit_ && !quitPosted()) {
        platform::WindowEvent event;
        while (!quit_ && mainWindow && mainWindow->nextEvent(event)) {
            if (event.type == platform::WindowEvent::Type::Close) quit_ = true;
            else handleKey(event);
        }
        platform::MouseEvent pointer;
        while (!quit_ && platform::services().mouse && platform::services().mouse->nextEvent(pointer))
            handleMouse(pointer);
        if (quit_ || quitPosted()) break;
        takeSolverNews();
        draw();
        flipDisplay();
        if (solver_.state() == SolverState::Running) {
            ++counters_.framesWhileSolving;
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - frameStart);
            // With 5 ms spent the wait is 11; a frame of 20 ms passes -4.
            solver_.waitForNews(FrameMs - static_cast<int>(spent.count()));
        }
        // Taken after the wait, so waiting is not counted as time spent.
        frameStart = std::chrono::steady_clock::now();
    }
    // The loop can end while a search is still running.
    solver_.stop();
    if (mainWindow) destroyMainWindow(game_);
}
