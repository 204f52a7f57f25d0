#pragma once
// The state of a headless run as JSON: the game's public fields, the flips, the
// virtual time, every box shown and every sound call the game made. Texts become UTF-8.
#include <string>

#include <nlohmann/json.hpp>

class Game;
namespace platform {
class HeadlessBackend;
}

nlohmann::ordered_json stateDump(const Game& game, const platform::HeadlessBackend& backend);
bool writeStateDump(const std::string& path, const Game& game, const platform::HeadlessBackend& backend);
