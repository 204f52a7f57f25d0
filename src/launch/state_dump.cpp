#include "launch/state_dump.h"

#include <cstring>
#include <fstream>

#include "platform/headless/headless_backend.h"
#include "platform/text_encoding.h"
#include "play/game.h"
#include "sound/sound_table.h"

namespace {

std::string highscoreName(const HighscoreEntry& entry) {
    const std::size_t length = strnlen(entry.name, sizeof entry.name);
    return platform::windows1252ToUtf8(std::string_view(entry.name, length));
}

}  // namespace

// The sound handles are the sound slots (the loader opens the slots in order), so a
// call's number is found by looking the slot up in the sound table.
int soundNumber(const std::string& call, int sound) {
    if (call == "effect") {
        for (int effect = EffectGameOver; effect <= EffectStoryLanding; ++effect) {
            if (effectSlot(effect) == sound) return effect;
        }
    } else if (call == "music") {
        for (int music = MusicMenu; music <= MusicGame; ++music) {
            if (musicSlot(music) == sound) return music;
        }
    }
    return 0;
}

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
    dump["killSteps"] = nlohmann::ordered_json::array();
    for (const std::int32_t steps : game.killSteps) dump["killSteps"].push_back(steps);
    dump["pushSteps"] = nlohmann::ordered_json::array();
    for (const std::int32_t steps : game.pushSteps) dump["pushSteps"].push_back(steps);

    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (const auto& column : game.grid) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const std::int32_t cell : column) rows.push_back(cell);
        grid.push_back(rows);
    }
    dump["grid"] = grid;

    dump["highscores"] = nlohmann::ordered_json::array();
    for (const HighscoreEntry& entry : game.highscores) {
        dump["highscores"].push_back({{"name", highscoreName(entry)}, {"score", entry.score}});
    }
    dump["playFrames"] = game.playFrames;
    dump["flips"] = backend.flips();
    dump["timeMs"] = backend.elapsedMs();

    dump["messages"] = nlohmann::ordered_json::array();
    for (const platform::RecordedMessage& message : backend.messages()) {
        dump["messages"].push_back({{"caption", platform::windows1252ToUtf8(message.caption)},
                                    {"text", platform::windows1252ToUtf8(message.text)}});
    }
    dump["sounds"] = nlohmann::ordered_json::array();
    for (const platform::RecordedSound& sound : backend.sounds()) {
        dump["sounds"].push_back(
            {{"timeMs", sound.timeMs}, {"call", sound.call}, {"id", soundNumber(sound.call, sound.sound)}});
    }
    return dump;
}

bool writeStateDump(const std::string& path, const Game& game, const platform::HeadlessBackend& backend) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << stateDump(game, backend).dump(2) << '\n';
    out.close();
    return static_cast<bool>(out);
}
