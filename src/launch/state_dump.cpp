// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/state_dump.h"

#include <cstring>
#include <fstream>

#include "platform/headless/headless_backend.h"
#include "platform/text_encoding.h"
#include "play/game.h"

namespace {

// Gathers the state of a game and its headless backend into one JSON object and writes it to a
// file. stateDump only reads its arguments, and ordered_json keeps the keys in the order they are
// added, so that order is the file's layout. Player names, captions and message texts go through
// windows1252ToUtf8 first, because the JSON library throws on invalid UTF-8 when it writes a
// string. Names are measured with a bound, so one that fills its whole array needs no closing
// zero. writeStateDump adds the editor's keys when an editor is given and then saves the result.
std::string highscoreName(const HighscoreEntry& entry) {
    const std::size_t length = strnlen(entry.name, sizeof entry.name);
    return platform::windows1252ToUtf8(std::string_view(entry.name, length));
}

// StopAll leaves the switch for the final return, which also gives every path a result.
const char* soundCallName(SoundSystem::Call::Kind kind) {
    switch (kind) {
        case SoundSystem::Call::Kind::Effect: return "effect";
        case SoundSystem::Call::Kind::Music: return "music";
        case SoundSystem::Call::Kind::StopAll: break;
    }
    return "stopAll";
}

}  // namespace

nlohmann::ordered_json stateDump(const Game& game, const platform::HeadlessBackend& backend) {
    nlohmann::ordered_json dump;
    dump["screenState"] = game.screenState();
    dump["screenStep"] = game.screenStep;
    dump["level"] = game.level;
    dump["score"] = game.score;
    dump["lives"] = game.lives;
    dump["ballX"] = game.ballX;
    dump["ballY"] = game.ballY;
    dump["ballColour"] = game.ballColour;
    dump["ballUp"] = game.ballUp;
    dump["stonesLeft"] = game.stonesLeft;
    dump["timeLeft"] = game.timeLeft;
    dump["hitFrames"] = game.hitFrames;
    // Made an array before the loop, so an empty list is written as [] and not as null.
    dump["killSteps"] = nlohmann::ordered_json::array();
    for (const std::int32_t steps : game.killSteps) dump["killSteps"].push_back(steps);
    dump["pushSteps"] = nlohmann::ordered_json::array();
    for (const std::int32_t steps : game.pushSteps) dump["pushSteps"].push_back(steps);

    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    // The outer list runs over columns, so a reader of the dump finds a cell at grid[column][row].
    for (const auto& column : game.grid) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const std::int32_t cell : column) rows.push_back(cell);
        grid.push_back(rows);
    }
    dump["grid"] = grid;

    dump["highscores"] = nlohmann::ordered_json::array();
    for (const HighscoreEntry& entry : game.highscores) {
        // The library turns a brace list of string-keyed pairs into an object, so each entry has a
        // name and a score key.
        dump["highscores"].push_back({{"name", highscoreName(entry)}, {"score", entry.score}});
    }
    // "his.dat" in the data directory, else the absolute path in the player's folder.
    dump["highscoreFile"] = game.highscorePath;
    dump["playFrames"] = game.playFrames;
    dump["flips"] = backend.flips();
    dump["timeMs"] = backend.elapsedMs();

    dump["messages"] = nlohmann::ordered_json::array();
    for (const platform::RecordedMessage& message : backend.messages()) {
        dump["messages"].push_back({{"caption", platform::windows1252ToUtf8(message.caption)},
                                    {"text", platform::windows1252ToUtf8(message.text)}});
    }
    dump["sounds"] = nlohmann::ordered_json::array();
    for (const SoundSystem::Call& call : game.sound.calls()) {
        dump["sounds"].push_back(
            {{"timeMs", backend.sinceStart(call.time)}, {"call", soundCallName(call.kind)}, {"id", call.id}});
    }
    return dump;
}

bool writeStateDump(const std::string& path, const Game& game, const platform::HeadlessBackend& backend,
                    const Editor* editor) {
    // Opening truncates an existing file before the dump is built; a path that cannot be opened
    // costs no further work.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    nlohmann::ordered_json dump = stateDump(game, backend);
    if (editor) addEditorState(dump, *editor);
    out << dump.dump(2) << '\n';
    // Closed before the test, since buffered text may reach the disk only now and a full disk
    // would show up here.
    out.close();
    return static_cast<bool>(out);
}
