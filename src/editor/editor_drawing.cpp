// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's screen: the play area as the game draws it, the border cells on the
// frame, the marks of the findings, and the side panel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/picture_loader.h"
#include "editor/editor.h"
#include "editor/palette.h"
#include "play/game.h"
#include "shell/screen_text.h"

namespace {

constexpr Pixel PanelColour = 0x1B2B4B;
constexpr Pixel EmptyCellColour = 0x0B1020;
constexpr Pixel ErrorColour = 0xFF3030;
constexpr Pixel WarningColour = 0xFFD020;
constexpr Pixel ChosenColour = 0xFFFFFF;
constexpr int PanelLeft = 604;  // right of the wooden frame
constexpr int TextLeft = 640;
constexpr int LineHeight = 16;
constexpr int PanelCharacters = 19;  // what fits on a line of the panel
constexpr int FirstPermanentStone = 10;  // from here on stones lie under the ball
constexpr int RisingPose = 1;

// Rectangles are drawn straight into the page, cut to it.
void fillRect(platform::Image* target, int left, int top, int right, int bottom, Pixel colour) {
    if (!target) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target->width());
    bottom = std::min(bottom, target->height());
    if (left >= right || top >= bottom) return;
    target->markChanged({left, top, right, bottom});
    for (int y = top; y < bottom; ++y) {
        Pixel* row = target->unmarkedRow(y);
        for (int x = left; x < right; ++x) row[x] = colour;
    }
}

void frameRect(platform::Image* target, int left, int top, int size, int thickness, Pixel colour) {
    fillRect(target, left, top, left + size, top + thickness, colour);
    fillRect(target, left, top + size - thickness, left + size, top + size, colour);
    fillRect(target, left, top, left + thickness, top + size, colour);
    fillRect(target, left + size - thickness, top, left + size, top + size, colour);
}

// Words to lines of the panel's width; a word longer than a line is cut.
std::vector<std::string> wrapped(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > PanelCharacters) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every key of the editor, one line of the panel each (Windows-1252).
constexpr const char* keyLines[] = {
    "Tasten (F1: zur\xFC" "ck)",
    "Klick: Stein setzen",
    "Rechtsklick: leeren",
    "Tab, 0-9: Steinart",
    "B, Klick: Ballstart",
    "C: Ballfarbe",
    "+/-: Zeit \xB1" "100",
    "Umschalt+/-: \xB1" "1000",
    "K: Steinzahl halten",
    "U: R\xFC" "ckg\xE4ngig",
    "P: Bild wechseln",
    "S: Speichern",
    "T: Testspiel",
    "L: L\xF6sung suchen",
    "W: L\xF6sung zeigen",
    "Esc: Editor beenden",
};

bool isBorder(int column, int row) {
    return column == 0 || column == LevelColumns - 1 || row == 0 || row == LevelRows - 1;
}

}  // namespace

bool Editor::loadPictures() {
    if (!loadPicture(screenBackground_, PicturePlayScreen)) return false;
    if (!createSprite(stones_, PictureStones, 0, 0)) return false;
    if (!createSprite(ball_, PictureBall, 0, 0)) return false;
    shownPicture_ = 0;
    return true;
}

void Editor::draw() {
    if (shownPicture_ != picture_) {
        loadPicture(levelPicture_, levelPictureId(picture_));
        shownPicture_ = picture_;
    }
    screenBackground_.draw(0, 0, backBuffer);
    // The game's panel labels do not apply; the editor's panel takes their place.
    fillRect(backBuffer, PanelLeft, 0, ScreenWidth, ScreenHeight, PanelColour);
    levelPicture_.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
    drawStones(true);
    ball_.setFrame(3 * std::clamp(level_.ballColour, 0, 3) + RisingPose);
    ball_.drawAt(backBuffer, level_.ballX, level_.ballY);
    drawStones(false);
    drawMarks();
    drawPanel();
}

// The play area's stones as the game lays them: from value 10 on they belong to
// the level picture, under the ball; the others lie on the stone layer above it.
// The border cells sit on the frame, where the game never draws them: only what is
// not a wall shows there.
void Editor::drawStones(bool underBall) {
    for (int column = 0; column < LevelColumns; ++column) {
        for (int row = 0; row < LevelRows; ++row) {
            const int value = level_.grid[column][row];
            const int x = CellSize * column;
            const int y = CellSize * row;
            if (isBorder(column, row)) {
                if (!underBall || value == StoneWall) continue;
                if (value == StoneEmpty) {
                    fillRect(backBuffer, x, y, x + CellSize, y + CellSize, EmptyCellColour);
                    continue;
                }
            } else if (value == StoneEmpty || (value >= FirstPermanentStone) != underBall) {
                continue;
            }
            stones_.setFrame(value - 1);
            stones_.drawAt(backBuffer, x, y);
        }
    }
}

void Editor::drawMarks() {
    // Warnings first, so an error's mark wins on a cell that has both.
    for (const bool errors : {false, true}) {
        for (const LevelFinding& finding : report_.findings) {
            if (finding.error != errors) continue;
            for (const FindingCell& cell : finding.cells)
                frameRect(backBuffer, CellSize * cell.column, CellSize * cell.row, CellSize, 3,
                          errors ? ErrorColour : WarningColour);
        }
    }
}

void Editor::drawPanel() {
    drawText("Level-Editor", TextLeft, 12, true, backBuffer);
    for (int entry = 0; entry < PaletteSize; ++entry) {
        const int x = paletteCellLeft(entry);
        const int y = paletteCellTop(entry);
        if (entry == StoneEmpty) {
            fillRect(backBuffer, x, y, x + CellSize, y + CellSize, EmptyCellColour);
        } else {
            stones_.setFrame(entry - 1);
            stones_.drawAt(backBuffer, x, y);
        }
        if (entry == kind_) frameRect(backBuffer, x - 2, y - 2, CellSize + 4, 2, ChosenColour);
    }
    drawPanelTexts();
}

std::vector<std::string> Editor::panelLines() const {
    if (keysShown_) return {std::begin(keyLines), std::end(keyLines)};
    std::vector<std::string> lines;
    char text[96];
    lines.push_back(paletteNames[kind_]);
    std::snprintf(text, sizeof text, "Bild %d", picture_);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "Zeit %d", level_.timeLeft);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "Steine %d%s", level_.stonesLeft, countByHand_ ? " (Hand)" : "");
    lines.push_back(text);
    std::snprintf(text, sizeof text, "Ball %s", ballColourNames[std::clamp(level_.ballColour, 0, 3)]);
    lines.push_back(text);
    for (const std::string& line : wrapped(solverLine())) lines.push_back(line);
    lines.push_back("F1: alle Tasten");
    lines.push_back("");
    if (report_.findings.empty()) lines.push_back("Keine Fehler");
    for (const LevelFinding& finding : report_.findings) {
        const std::string said = (finding.error ? "Fehler: " : "Warnung: ") +
                                 (finding.german.empty() ? finding.text : finding.german);
        for (const std::string& line : wrapped(said)) lines.push_back(line);
    }
    return lines;
}

void Editor::drawPanelTexts() {
    int y = 206;
    constexpr int StatusTop = 560;
    for (const std::string& line : panelLines()) {
        if (y + LineHeight > StatusTop - LineHeight) break;
        drawText(line.c_str(), TextLeft, y, true, backBuffer);
        y += LineHeight;
    }
    const std::vector<std::string> status = wrapped(status_);
    for (std::size_t i = 0; i < status.size() && i < 2; ++i)
        drawText(status[i].c_str(), TextLeft, StatusTop + LineHeight * static_cast<int>(i), true, backBuffer);
}

std::string Editor::solverLine() const {
    char text[128];
    switch (solver_.state()) {
        case SolverState::Idle: return "L: L\xF6sung suchen";
        case SolverState::Running:
            std::snprintf(text, sizeof text, "Suche... %llu Bilder",
                          static_cast<unsigned long long>(solver_.framesRun()));
            return text;
        case SolverState::Found:
            std::snprintf(text, sizeof text, "Gewinnbar in %zu Bildern, Zeit %d \xFC" "brig (W zeigt)",
                          solver_.solution().steers.size(), solver_.solution().timeLeft);
            return text;
        case SolverState::NotFound: return "Keine L\xF6sung gefunden";
        case SolverState::Stopped: return "Suche abgebrochen";
    }
    return {};
}
