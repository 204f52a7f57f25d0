// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor's part of the dump.
#include "editor/editor.h"
#include "launch/state_dump.h"
#include "platform/text_encoding.h"

namespace {

// Writes the editor's state into the JSON dump: the level's header and grid, the findings of its
// check, and the counters, panel and solver verdict. It reads through the editor's const accessors
// and changes nothing there. Texts for the player are held in Windows-1252 and pass through
// windows1252ToUtf8 on the way, because the JSON library expects UTF-8.
const char* solverStateName(SolverState state) {
    switch (state) {
        case SolverState::Idle: return "idle";
        case SolverState::Running: return "running";
        case SolverState::Found: return "found";
        case SolverState::NotFound: return "notFound";
        case SolverState::Stopped: return "stopped";
    }
    return "";
}

}  // namespace

void addEditorState(nlohmann::ordered_json& dump, const Editor& editor) {
    const LoadedLevel& level = editor.level();
    dump["editHeader"] = {{"timeLeft", level.timeLeft},   {"stonesLeft", level.stonesLeft},
                          {"ballX", level.ballX},         {"ballY", level.ballY},
                          {"ballColour", level.ballColour}, {"countByHand", editor.countByHand()}};
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    // The grid goes out column by column, so a cell is editGrid[column][row], while the level file
    // is written row by row. Just the 18 by 17 cells that a file holds are included.
    for (int column = 0; column < LevelColumns; ++column) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int row = 0; row < LevelRows; ++row) rows.push_back(level.grid[column][row]);
        grid.push_back(rows);
    }
    dump["editGrid"] = grid;

    // Set before the loop, so a level without findings still gives an empty array and not a
    // missing key.
    dump["findings"] = nlohmann::ordered_json::array();
    for (const LevelFinding& finding : editor.report().findings) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // Each cell becomes a pair, so column 3, row 5 reads [3,5].
        for (const FindingCell& cell : finding.cells) cells.push_back({cell.column, cell.row});
        dump["findings"].push_back({{"error", finding.error},
                                    {"text", platform::windows1252ToUtf8(finding.german)},
                                    {"check", finding.text},
                                    {"cells", cells}});
    }

    const EditorCounters& counters = editor.counters();
    const SolverJob& solver = editor.solver();
    nlohmann::ordered_json verdict = {{"state", solverStateName(solver.state())},
                                      {"framesWhileSolving", counters.framesWhileSolving}};
    // A reader of the dump must expect "frames" and "timeLeft" to be absent in the other states.
    // The frames are the number of steering entries, as the solution holds one for each play
    // frame.
    if (solver.state() == SolverState::Found) {
        verdict["frames"] = solver.solution().steers.size();
        verdict["timeLeft"] = solver.solution().timeLeft;
    }
    nlohmann::ordered_json panel = nlohmann::ordered_json::array();
    for (const std::string& line : editor.panelLines()) panel.push_back(platform::windows1252ToUtf8(line));
    dump["editor"] = {{"picture", editor.picture()},
                      {"kind", editor.kind()},
                      {"undoSteps", editor.undoSteps()},
                      {"saves", counters.saves},
                      {"refusedSaves", counters.refusedSaves},
                      {"testPlays", counters.testPlays},
                      {"watches", counters.watches},
                      {"status", platform::windows1252ToUtf8(editor.status())},
                      {"panel", panel},
                      {"solver", verdict}};
}
