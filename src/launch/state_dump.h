#pragma once
// The state of a headless run as JSON: the game's public fields, the flips, the
// virtual time, every box shown and every sound call. Texts become UTF-8.
#include <string>

#include <nlohmann/json.hpp>

class Game;
namespace platform {
class HeadlessBackend;
}

nlohmann::ordered_json stateDump(const Game& game, const platform::HeadlessBackend& backend);
// The effect or music number a recorded call played; 0 for stopAll.
int soundNumber(const std::string& call, int sound);
bool writeStateDump(const std::string& path, const Game& game, const platform::HeadlessBackend& backend);
