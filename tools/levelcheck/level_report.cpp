// SPDX-License-Identifier: GPL-3.0-or-later
#include "level_report.h"

#include <cstdio>

#include "play/stone_kinds.h"

namespace {

// Rows and columns count the border too: the grid is 17 by 18 cells, while the play area inside it
// is columns 1 to 16 and rows 1 to 15. Checks that count stones or look for gaps loop over that
// inner part.
constexpr int LevelCount = 14;
constexpr int BodyRows = 17;
constexpr int BodyColumns = 18;
constexpr int HeaderBytes = 5;
constexpr int BallSize = 21;
// The first pixel to the right of the play area, so a ball of 21 pixels fits with its left edge at
// 574 at most.
constexpr int PlayAreaRight = PlayAreaLeft + PlayAreaWidth;    // 595

// Which level reads which file: the levels are not played in file order.
constexpr int LevelFiles[LevelCount + 1] = {0, 1, 2, 10, 4, 7, 6, 5, 3, 8, 14, 11, 12, 13, 9};

// Listed in the order of the bytes in the file. HeaderFieldsGerman runs parallel, and checkHeader
// uses one index for the bytes and both tables, so a change of order has to be made in all of
// them.
const char* HeaderFields[HeaderBytes] = {"level time", "stone count", "ball start x", "ball start y",
                                         "ball colour"};

// German names of the header fields and the colours, for the editor's panel.
const char* HeaderFieldsGerman[HeaderBytes] = {"Zeit", "Steinzahl", "Ball x", "Ball y", "Ballfarbe"};
// Indexed by the colour number, 0 to 3. The text is Windows-1252, as LevelFinding::german
// requires, hence the single byte for the umlaut.
const char* ColoursGerman[4] = {"rot", "gelb", "gr\xFCn", "blau"};

// The arguments go on to snprintf as variadic arguments, so a std::string has to be handed over as
// c_str() and each type must match its conversion in the format.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    // A text with nothing to fill in is taken as it stands (no format without
    // arguments, which Debian's build flags refuse).
    if constexpr (sizeof...(Args) == 0) {
        // Because the text is not treated as a format here, a percent sign in it needs no
        // doubling.
        return format;
    } else {
        // A longer result is cut to 511 characters plus the terminating zero; it does not overrun
        // the buffer.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }
}

// What a check adds to the finding it has just written.
class Finding {
public:
    // Refers to an element of LevelReport::findings. The next error or warning may make that
    // vector grow and move its elements, so german and at have to be called before another finding
    // is added.
    explicit Finding(LevelFinding& finding) : finding(finding) {}
    template <typename... Args>
    Finding& german(const char* format, Args... args) {
        finding.german = formatted(format, args...);
        return *this;
    }
    // Takes the column first, like the grid's own index, whereas the messages name the row first.
    // Can be called repeatedly to mark several cells.
    Finding& at(int column, int row) {
        finding.cells.push_back({column, row});
        return *this;
    }

private:
    LevelFinding& finding;
};

// All output of the checks goes through this class, which keeps the three parts of the report in
// step: an error or warning raises its counter, adds a line to the text and appends one finding. A
// plain line touches the text alone.
class Writer {
public:
    explicit Writer(LevelReport& report) : report(report) {}
    template <typename... Args>
    void line(const char* format, Args... args) {
        report.text += formatted(format, args...);
        report.text += '\n';
    }
    template <typename... Args>
    Finding error(const char* format, Args... args) {
        ++report.errors;
        return add(true, "  error: ", formatted(format, args...));
    }
    template <typename... Args>
    Finding warning(const char* format, Args... args) {
        ++report.warnings;
        return add(false, "  warning: ", formatted(format, args...));
    }

private:
    // The report text gets the indented prefix with the kind, but the finding stores the bare
    // message, since its error flag already tells the two kinds apart. The German text and the
    // cells start empty and are filled in through the returned Finding.
    Finding add(bool error, const char* kind, const std::string& text) {
        report.text += kind + text + '\n';
        report.findings.push_back({error, text, "", {}});
        return Finding(report.findings.back());
    }

    LevelReport& report;
};

// These ranges are half open and depend on the order of the constants: colour stones, push stones,
// changers, then the wall. A new kind put between two of them would be counted as the kind before
// it.
bool isColourStone(int value) { return value >= StoneColourFirst && value < StonePushFirst; }
bool isPushStone(int value) { return value >= StonePushFirst && value < StoneChangerFirst; }
bool isChanger(int value) { return value >= StoneChangerFirst && value < StoneWall; }
// Cell values are the file's characters minus '0', so the accepted characters "0" to ">" are the
// values 0 to 14.
bool isStone(int value) { return value >= StoneEmpty && value <= StoneDeath; }

// Within a group the offset from its first value picks the character: the third colour stone has
// offset 2 and is drawn as 'C', the push stone with the same offset as 'c' and the changer as '2'.
char mapSymbol(int value) {
    if (value == StoneEmpty) return '.';
    if (isColourStone(value)) return static_cast<char>('A' + value - StoneColourFirst);
    if (isPushStone(value)) return static_cast<char>('a' + value - StonePushFirst);
    if (isChanger(value)) return static_cast<char>('0' + value - StoneChangerFirst);
    if (value == StoneWall) return '#';
    if (value == StoneDeath) return 'X';
    return '?';
}

// Turns a cell value back into the byte it came from by adding '0' again. Visible characters are
// quoted; blanks, control characters and bytes beyond 126 are given as numbers.
std::string describeCharacter(int value) {
    const int code = value + '0';
    char buffer[64];
    // '~' is also what the reading walk in checkShape yields once the bytes run out, so a cell
    // with this value is described as the end of the file.
    if (value == '~' - '0') return "the end of the file (\"~\")";
    // The mask undoes the sign of a byte read as a negative char: byte 200 arrives as -56 - 48 =
    // -104, the code is -56, and -56 & 0xFF prints 200.
    if (code > 32 && code < 127) std::snprintf(buffer, sizeof buffer, "\"%c\" (code %d)", code, code);
    else std::snprintf(buffer, sizeof buffer, "the byte %d", code & 0xFF);
    return buffer;
}

// What a text-mode reader sees: a carriage return before a line feed is dropped and
// Ctrl-Z ends the file.
std::string asTextReaderSees(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 26) break;
        // A carriage return without a line feed right after it is kept and takes up a place like
        // any other byte. The test against the size keeps the look ahead inside the string when
        // the return is the last byte.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

// Walks the body the way the loader does, to say where its shape differs from 17
// lines of 18 blank-separated cells.
void checkShape(Writer& out, const std::string& rawBytes, bool faulted) {
    // Positions and sizes below count the bytes after this conversion, so a file with Windows line
    // ends is measured like one with plain line feeds.
    const std::string bytes = asTextReaderSees(rawBytes);
    if (bytes.size() < HeaderBytes) {
        if (!faulted) out.error("the file ends inside its five header bytes").german("Die Datei endet im Kopf");
        return;
    }
    std::size_t position = HeaderBytes;
    bool endMet = false;
    // Yields '~' both for a real '~' in the file and for the end of the bytes; endMet tells the
    // caller which it was. Going through unsigned char keeps bytes from 128 up positive.
    auto next = [&]() -> int {
        if (endMet || position >= bytes.size()) {
            endMet = true;
            return '~';
        }
        return static_cast<unsigned char>(bytes[position++]);
    };
    int oddSeparators = 0;
    for (int row = 0; row < BodyRows; ++row) {
        for (int column = 0; column < BodyColumns; ++column) {
            // The cell itself is skipped here, as checkCells judges its value. This walk looks at
            // the byte after it.
            next();
            const int separator = next();
            if (separator == '~') {
                // At the true end no later row can be read, so the walk stops and the two
                // summaries below are left out. The last cell needs a separator as well: a file
                // that stops right after it is reported at row 16, column 17.
                if (endMet) {
                    out.error("the file ends in row %d, column %d; the rest of the grid is not read", row, column)
                        .german("Die Datei endet in Zeile %d", row)
                        .at(column, row);
                    return;
                }
                // A real '~' ends just this row, and the next row starts at the byte after it.
                // With '~' after the cell in column 4, the row has 5 cells. After the last column
                // nothing is missing, so there is no warning.
                if (column < BodyColumns - 1)
                    out.warning("row %d ends after %d cells (\"~\")", row, column + 1)
                        .german("Zeile %d endet nach %d Feldern", row, column + 1);
                break;
            }
            // Column 17 is followed by the line end, the others by a blank. Mismatches are counted
            // rather than reported singly, because one missing or extra byte can put all later
            // separators out of place.
            const int expected = column == BodyColumns - 1 ? '\n' : ' ';
            if (separator != expected) {
                ++oddSeparators;
            }
        }
    }
    if (oddSeparators > 0)
        out.warning("%d separator(s) are not the usual blank or line end: the rows may be shifted", oddSeparators)
            .german("%d seltsame Trennzeichen", oddSeparators);
    // A full body takes 17 * 18 * 2 = 612 bytes, 617 with the header, so a converted file of 620
    // bytes has 3 left over. Rows cut short by '~' use fewer.
    if (position < bytes.size())
        out.warning("%zu byte(s) after the last row are never read", bytes.size() - position)
            .german("%zu Bytes nach der letzten Zeile", bytes.size() - position);
}

// Works on the bytes as stored, not on the converted text: the carriage return and Ctrl-Z it looks
// for may already be gone there. The second loop condition lets it run on a file shorter than the
// header.
void checkHeader(Writer& out, const std::string& bytes) {
    for (int i = 0; i < HeaderBytes && i < static_cast<int>(bytes.size()); ++i) {
        const int code = static_cast<unsigned char>(bytes[i]);
        if (code == 13)
            out.error("header byte %d (%s) is 13, a carriage return: a text-mode reader joins it with a line "
                      "feed or drops it", i + 1, HeaderFields[i])
                .german("%s: Kopfbyte 13 geht nicht", HeaderFieldsGerman[i]);
        if (code == 26)
            out.error("header byte %d (%s) is 26, Ctrl-Z: a text-mode reader ends the file there", i + 1,
                      HeaderFields[i])
                .german("%s: Kopfbyte 26 geht nicht", HeaderFieldsGerman[i]);
        if (code == 10)
            out.warning("header byte %d (%s) is 10, a line feed: safe for the reader, but lost if the file's line "
                        "ends are ever converted", i + 1, HeaderFields[i])
                .german("%s: Kopfbyte 10 ist heikel", HeaderFieldsGerman[i]);
        // The number shown is the byte taken as a signed char, for example 200 - 256 = -56.
        if (code >= 128)
            out.warning("header byte %d (%s) is %d and reads as the negative number %d", i + 1, HeaderFields[i],
                        code, code - 256)
                .german("%s ist negativ (%d)", HeaderFieldsGerman[i], code - 256);
    }
}

void drawMap(Writer& out, const LoadedLevel& level) {
    // With a start outside the play area the column and row become -1, which matches no cell, so
    // the map is drawn without a ball.
    const bool inside = ballStartsInPlayArea(level.ballX, level.ballY);
    // Takes the cell under the ball's middle, 10 pixels in from its left and top edges, since a
    // ball may overlap several cells.
    const int ballColumn = inside ? (level.ballX + BallSize / 2) / CellSize : -1;
    const int ballRow = inside ? (level.ballY + BallSize / 2) / CellSize : -1;
    // Shows the last digit of each column number. Its seven leading blanks match the six
    // characters of the row label plus the blank before the first symbol, so both formats have to
    // change together.
    out.line("       0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7");
    for (int row = 0; row < BodyRows; ++row) {
        std::string text;
        for (int column = 0; column < BodyColumns; ++column) {
            const int value = level.grid[column][row];
            char symbol = mapSymbol(value);
            // The ball is drawn on an empty cell alone; a stone at the start stays visible, and
            // checkBallStart reports it.
            if (column == ballColumn && row == ballRow && value == StoneEmpty) symbol = '@';
            text += ' ';
            text += symbol;
        }
        out.line("  %2d  %s", row, text.c_str());
    }
    out.line("  A-D colour stones, a-d push stones, 0-3 colour changers (the colour they give),");
    out.line("  # wall, X death stone, ? no stone at all, @ ball start");
}

void checkCells(Writer& out, const LoadedLevel& level) {
    for (int row = 0; row < BodyRows; ++row) {
        for (int column = 0; column < BodyColumns; ++column) {
            const int value = level.grid[column][row];
            // Tested before isStone so that a cell the reader did not reach gets its own message
            // instead of being described as a strange character.
            if (value == NotRead)
                out.error("row %d, column %d is never read (its row ends early): the game keeps what the level "
                          "before left there", row, column)
                    .german("Zeile %d, Spalte %d fehlt", row, column)
                    .at(column, row);
            else if (!isStone(value))
                out.error("row %d, column %d holds %s, which is no stone (\"0\" to \">\")", row, column,
                          describeCharacter(value).c_str())
                    .german("Kein Stein: Zeile %d, Spalte %d", row, column)
                    .at(column, row);
        }
    }
}

void checkBorder(Writer& out, const LoadedLevel& level) {
    // An empty cell is an error anywhere on the border. Colour and push stones are reported just
    // in the left and right columns between the corners; in the top and bottom rows they pass.
    auto check = [&](int column, int row) {
        const int value = level.grid[column][row];
        if (value == StoneEmpty) {
            out.error("the border is open at row %d, column %d: the ball can leave the play area", row, column)
                .german("Rand offen: Zeile %d, Spalte %d", row, column)
                .at(column, row);
        } else if ((column == 0 || column == BodyColumns - 1) && row > 0 && row < BodyRows - 1 &&
                   (isColourStone(value) || isPushStone(value))) {
            out.error("the border at row %d, column %d is a %s stone: once the ball %s it the play area is open",
                      row, column, isColourStone(value) ? "colour" : "push",
                      isColourStone(value) ? "clears" : "moves")
                .german("%s im Rand: Zeile %d, Spalte %d", isColourStone(value) ? "Farbstein" : "Schiebestein", row,
                        column)
                .at(column, row);
        }
    };
    for (int row = 0; row < BodyRows; ++row) {
        check(0, row);
        check(BodyColumns - 1, row);
    }
    // Leaves out columns 0 and 17, whose corners the loop above has already checked, so that no
    // corner is reported twice.
    for (int column = 1; column < BodyColumns - 1; ++column) {
        check(column, 0);
        check(column, BodyRows - 1);
    }
}

// Compares the stones the header asks for with what the play area offers, first by number and then
// by colours the ball can take. It does not test whether the ball can reach a stone or a changer.
void checkStoneCount(Writer& out, const LoadedLevel& level) {
    int colourStones = 0;
    int stonesOfColour[4] = {};
    bool colourGiven[4] = {};
    // A colour outside 0 to 3 counts as colour 0, which also keeps the index inside the arrays.
    // checkOneRowGaps applies the same rule.
    const int startColour = level.ballColour >= 0 && level.ballColour < 4 ? level.ballColour : 0;
    colourGiven[startColour] = true;
    for (int column = 1; column < BodyColumns - 1; ++column) {
        for (int row = 1; row < BodyRows - 1; ++row) {
            const int value = level.grid[column][row];
            if (isColourStone(value)) {
                ++colourStones;
                ++stonesOfColour[value - StoneColourFirst];
            }
            if (isChanger(value)) colourGiven[value - StoneChangerFirst] = true;
        }
    }
    // Sums the stones whose colour is the start colour or is given by some changer. With 8 stones
    // of colour 0, 6 of colour 1 and no changer to colour 1, a ball starting in colour 0 can clear
    // 8 of the 14. A header asking for 12 then passes the test against 14 and fails the one
    // against 8.
    int clearable = 0;
    for (int colour = 0; colour < 4; ++colour) {
        if (colourGiven[colour]) {
            clearable += stonesOfColour[colour];
        } else if (stonesOfColour[colour] > 0) {
            out.warning("%d colour stone(s) of colour %d, but nothing gives the ball that colour",
                        stonesOfColour[colour], colour)
                .german("%d Steine %s: die Farbe gibt es nicht", stonesOfColour[colour], ColoursGerman[colour]);
        }
    }
    if (level.stonesLeft < 0) return;  // the reader's fault says it
    if (level.stonesLeft == 0) {
        out.error("the header asks for %d stones: the level can never be won", level.stonesLeft)
            .german("Steinzahl %d: nie zu gewinnen", level.stonesLeft);
    } else if (level.stonesLeft > colourStones) {
        out.error("the header asks for %d stones, but only %d colour stones are in the play area",
                  level.stonesLeft, colourStones)
            .german("Steinzahl %d, aber nur %d Farbsteine", level.stonesLeft, colourStones);
    } else if (level.stonesLeft > clearable) {
        out.error("the header asks for %d stones, but only %d colour stones have a colour the ball can take",
                  level.stonesLeft, clearable)
            .german("Steinzahl %d, aber nur %d Steine in Farben des Balls", level.stonesLeft, clearable);
    }
}

void checkBallStart(Writer& out, const LoadedLevel& level) {
    const int left = level.ballX;
    const int top = level.ballY;
    if (!ballStartsInPlayArea(left, top)) return;  // the reader's fault says it
    // The ball covers the pixels left to left + 20, and likewise downwards, so without the - 1 a
    // ball that just touches the next cell would count as inside it. A ball across a cell corner
    // is tested against four cells, with one error for each that holds a stone.
    for (int column = left / CellSize; column <= (left + BallSize - 1) / CellSize; ++column) {
        for (int row = top / CellSize; row <= (top + BallSize - 1) / CellSize; ++row) {
            if (level.grid[column][row] != StoneEmpty)
                out.error("the ball starts at (%d, %d) inside the stone at row %d, column %d", left, top, row,
                          column)
                    .german("Ball im Stein: Zeile %d, Spalte %d", row, column)
                    .at(column, row);
        }
    }
}

// The ball starts upwards: a death stone as the first stone above it costs a ball
// before the player has seen the level.
void checkWayUp(Writer& out, const LoadedLevel& level) {
    if (!ballStartsInPlayArea(level.ballX, level.ballY)) return;
    const int left = level.ballX / CellSize;
    const int right = (level.ballX + BallSize - 1) / CellSize;
    // Starts in the row above the ball's top edge and goes up. The first stone found ends the
    // search whatever its kind, so a wall shields a death stone further up.
    for (int row = level.ballY / CellSize - 1; row >= 0; --row) {
        for (int column = left; column <= right; ++column) {
            const int value = level.grid[column][row];
            if (value == StoneEmpty) continue;
            // The string is split after \xFC because 'b' is a hexadecimal digit and would
            // otherwise be read as part of the escape.
            if (value == StoneDeath)
                out.warning("the ball starts upwards straight into the death stone at row %d, column %d", row,
                            column)
                    .german("Todesstein gleich \xFC" "ber dem Ball: Zeile %d, Spalte %d", row, column)
                    .at(column, row);
            return;
        }
    }
}

// A death stone right beside the start costs the ball at its first steer to that side,
// and the first stone straight below it when the ball comes down from its first turn.
void checkBesideAndBelow(Writer& out, const LoadedLevel& level) {
    if (!ballStartsInPlayArea(level.ballX, level.ballY)) return;
    const int left = level.ballX / CellSize;
    const int right = (level.ballX + BallSize - 1) / CellSize;
    const int top = level.ballY / CellSize;
    const int bottom = (level.ballY + BallSize - 1) / CellSize;
    // One column to each side of the ball, over the rows it covers. The border around the play
    // area is what keeps left - 1 and right + 1 inside the grid, so this depends on the guard
    // above.
    for (const int column : {left - 1, right + 1}) {
        for (int row = top; row <= bottom; ++row) {
            if (level.grid[column][row] != StoneDeath) continue;
            out.warning("the ball starts right beside the death stone at row %d, column %d: its first steer to "
                        "that side costs it", row, column)
                .german("Todesstein neben dem Ball: Zeile %d, Spalte %d", row, column)
                .at(column, row);
        }
    }
    // Each column under the ball is searched on its own: the break leaves just the row loop, so a
    // ball lying across two columns can get two warnings.
    for (int column = left; column <= right; ++column) {
        for (int row = bottom + 1; row < BodyRows; ++row) {
            const int value = level.grid[column][row];
            if (value == StoneEmpty) continue;
            if (value == StoneDeath)
                out.warning("the death stone at row %d, column %d lies straight below the ball's start: the ball "
                            "falls onto it after its first turn", row, column)
                    .german("Todesstein gleich unter dem Ball: Zeile %d, Spalte %d", row, column)
                    .at(column, row);
            break;
        }
    }
}

// The cell the top or bottom probe of the game tests for a ball at x: it samples x + 4
// and x + 15 on the row, and takes the left, right or middle column by which is solid.
int probedCell(const LoadedLevel& level, int x, int row) {
    // With cells of 35 pixels and x = 57, the samples at 61 and 72 fall in columns 1 and 2. If
    // just the first is solid, column 1 is taken; if just the second, 77 / 35 gives column 2. If
    // both or neither are solid, the middle at 67 decides for column 1. The result can therefore
    // be an empty cell.
    auto solid = [&](int column) { return level.grid[column][row] != StoneEmpty; };
    const bool first = solid((x + 4) / CellSize);
    const bool second = solid((x + 15) / CellSize);
    int column = (x + 10) / CellSize;
    if (first && !second) column = x / CellSize;
    if (second && !first) column = (x + 20) / CellSize;
    return level.grid[column][row];
}

// The ball moves 3 pixels a frame and bounces when its top probe (the row of its top
// edge) or its bottom probe (the row just under it) meets a stone. Between a stone above
// and one below a single free row, the ball's 21 pixels leave it 14 pixels to move: it
// bounces every 5 or 6 frames until it is steered out. Every ball position
// (x a multiple of 3, as the start and all moves keep it) is tried in every row; a death
// stone on either side ends the ball rather than trapping it.
void checkOneRowGaps(Writer& out, const LoadedLevel& level) {
    // A colour stone clears at the first touch of a ball in its colour, so it traps the
    // ball only if the ball can have another colour.
    bool colourGiven[4] = {};
    int coloursGiven = 0;
    colourGiven[level.ballColour >= 0 && level.ballColour < 4 ? level.ballColour : 0] = true;
    for (int column = 1; column < BodyColumns - 1; ++column)
        for (int row = 1; row < BodyRows - 1; ++row)
            if (isChanger(level.grid[column][row])) colourGiven[level.grid[column][row] - StoneChangerFirst] = true;
    for (bool given : colourGiven) coloursGiven += given ? 1 : 0;
    // Tells whether a stone can go on throwing the ball back. If colour 2 is the sole colour the
    // ball can have, a stone of colour 2 clears and does not count, while one of colour 1 does.
    // Walls, push stones and changers count in any case.
    auto bounces = [&](int value) {
        if (value == StoneEmpty || value == StoneDeath) return false;
        if (isColourStone(value)) return coloursGiven > 1 || !colourGiven[value - StoneColourFirst];
        return true;
    };
    // Rounds up to the next multiple of 3, so a left edge of 35 would give 37 / 3 * 3 = 36.
    // Together with the step of 3 this visits just the positions a ball can take; the last one not
    // beyond 574 is 573.
    const int firstX = (PlayAreaLeft + 2) / 3 * 3;
    const int lastX = PlayAreaRight - BallSize;
    // Leaves out the top and bottom rows, so row - 1 and row + 1 stay inside the grid.
    for (int row = 1; row < BodyRows - 1; ++row) {
        bool wedged[BodyColumns] = {};
        for (int x = firstX; x <= lastX; x += 3) {
            const int left = x / CellSize;
            const int right = (x + BallSize - 1) / CellSize;
            // The ball has to fit in the row at this x, so both columns it touches must be empty;
            // they are the same column when it lies within one cell.
            if (level.grid[left][row] != StoneEmpty || level.grid[right][row] != StoneEmpty) continue;
            const int above = probedCell(level, x, row - 1);
            const int below = probedCell(level, x, row + 1);
            if (!bounces(above) || !bounces(below)) continue;
            wedged[left] = wedged[right] = true;
        }
        for (int column = 1; column < BodyColumns - 1; ++column) {
            if (!wedged[column]) continue;
            // Joins neighbouring marked columns into one warning. If 4, 5 and 6 are marked, last
            // becomes 6, and setting column to last below lets the loop go on at 7.
            int last = column;
            while (last + 1 < BodyColumns - 1 && wedged[last + 1]) ++last;
            // Kept in a variable because the German text and the cells are added in separate
            // steps. No other finding is written before they are done, so its reference stays
            // valid.
            Finding finding =
                column == last
                    ? out.warning("row %d, column %d is a gap one row high: the ball only bounces within it, 10 to 12 "
                                  "times a second, until it is steered out", row, column)
                    : out.warning("row %d, columns %d to %d are a gap one row high: the ball only bounces within it, "
                                  "10 to 12 times a second, until it is steered out", row, column, last);
            if (column == last) finding.german("L\xFC" "cke eine Zeile hoch: Zeile %d, Spalte %d", row, column);
            else finding.german("L\xFC" "cke eine Zeile hoch: Zeile %d, Spalten %d-%d", row, column, last);
            for (int c = column; c <= last; ++c) finding.at(c, row);
            column = last;
        }
    }
}

// Index 0 of LevelFiles is a filler, so the search starts at 1. The name must match exactly,
// without a folder: "level10.dat" stands at index 3 and gives level 3. Other names give 0, and the
// report then shows the bare name.
int levelOfFile(const std::string& name) {
    for (int level = 1; level <= LevelCount; ++level) {
        if (name == "level" + std::to_string(LevelFiles[level]) + ".dat") return level;
    }
    return 0;
}

}  // namespace

// Writes the heading, the summary and the map, then the reader's fault, then the checks, so the
// findings come out in the same order as the text. A fault does not stop the checks: they run on
// whatever the reader filled in, which is why those using the ball's position test it first.
LevelReport checkLevel(const std::string& name, const std::string& bytes) {
    LevelReport report;
    Writer out(report);
    const int levelNumber = levelOfFile(name);
    if (levelNumber > 0) out.line("%s (played as level %d)", name.c_str(), levelNumber);
    else out.line("%s", name.c_str());

    const ParsedLevel parsed = parseLevel(bytes);
    const LoadedLevel& level = parsed.level;
    // Counts the same inner cells as checkStoneCount, so the number in the summary agrees with the
    // one in its error.
    int colourStones = 0;
    for (int column = 1; column < BodyColumns - 1; ++column)
        for (int row = 1; row < BodyRows - 1; ++row) colourStones += isColourStone(level.grid[column][row]) ? 1 : 0;
    out.line("  time %d frames, %d of %d colour stones to clear, ball at (%d, %d) in colour %d", level.timeLeft,
             level.stonesLeft, colourStones, level.ballX, level.ballY, level.ballColour);
    drawMap(out, level);
    // What keeps the game from playing the level comes first; the checks below do
    // not say it again.
    if (parsed.fault)
        out.error("line %d: %s; the game refuses the level", parsed.fault->line, parsed.fault->reason.c_str())
            .german("%s", parsed.fault->german.c_str());
    checkHeader(out, bytes);
    // Told whether the reader found a fault, so that a file too short for its header is not
    // reported a second time.
    checkShape(out, bytes, parsed.fault.has_value());
    checkCells(out, level);
    checkBorder(out, level);
    checkStoneCount(out, level);
    checkBallStart(out, level);
    checkWayUp(out, level);
    checkBesideAndBelow(out, level);
    checkOneRowGaps(out, level);
    if (level.timeLeft == 0) out.warning("the level time is 0: the level pays no time bonus").german("Zeit 0: kein Zeitbonus");
    // Has to come after all the checks, since it prints their totals. Warnings alone still give
    // "ok".
    out.line("  %s: %d error(s), %d warning(s)", report.errors > 0 ? "FAILED" : "ok", report.errors,
             report.warnings);
    return report;
}
