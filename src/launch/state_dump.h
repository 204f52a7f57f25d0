// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a headless run as JSON: the game's public fields, the flips, the
// virtual time, every box shown and every sound call the game made. Texts become UTF-8.
#include <string>

#include <nlohmann/json.hpp>

class Editor;
class Game;
namespace platform {
class HeadlessBackend;
}

nlohmann::ordered_json stateDump(const Game& game, const platform::HeadlessBackend& backend);
// The level editor's keys: the edited level, the checks' findings and what it did.
void addEditorState(nlohmann::ordered_json& dump, const Editor& editor);
bool writeStateDump(const std::string& path, const Game& game, const platform::HeadlessBackend& backend,
                    const Editor* editor = nullptr);
