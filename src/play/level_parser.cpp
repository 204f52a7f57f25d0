// SPDX-License-Identifier: GPL-3.0-or-later
// The level reader: five header bytes counted by their codes as signed bytes, then
// 17 rows of up to 18 cells, each a value character and a separator; "~" ends a row,
// and once the bytes run out every read gives "~". The bytes are read as a text-mode
// stream reads them: a carriage return before a line feed vanishes and Ctrl-Z ends
// the file.
#include "play/level_parser.h"

#include <cstdio>

#include "platform/regular_file.h"
#include "play/stone_kinds.h"

namespace {

constexpr int FileRows = 17;     // rows 0 to 16
constexpr int FileColumns = 18;  // columns 0 to 17
constexpr int HeaderBytes = 5;
constexpr int ValueBase = '0';
constexpr signed char RowEnd = '~';
constexpr char EndOfTextFile = 26;  // Ctrl-Z
constexpr int TimeUnit = 100;       // frames per header step
constexpr int BallUnit = 6;         // pixels per header step
constexpr int BallSize = 21;

class TextReader {
public:
    explicit TextReader(std::string_view bytes) : bytes(bytes) {}

    signed char next() {
        if (endMet || position >= bytes.size()) {
            endMet = true;
            return RowEnd;
        }
        char c = bytes[position++];
        if (c == EndOfTextFile) {
            endMet = true;
            return RowEnd;
        }
        if (c == '\r' && position < bytes.size() && bytes[position] == '\n') c = bytes[position++];
        if (c == '\n') ++line;
        return static_cast<signed char>(c);
    }

    bool ended() const { return endMet; }
    int currentLine() const { return line; }

private:
    std::string_view bytes;
    std::size_t position = 0;
    bool endMet = false;
    int line = 1;
};

// Rows 0 to 16 of columns 0 to 16 are colour-0 stones inside a frame of walls;
// column 18 is a wall too. Column 17 and rows 17 and 18 are not the file's.
void resetGrid(LoadedLevel& level) {
    for (auto& column : level.grid)
        for (auto& cell : column) cell = NotRead;
    for (int column = 0; column <= 16; ++column)
        for (int row = 0; row <= 16; ++row) level.grid[column][row] = StoneColourFirst;
    for (int column = 0; column <= 16; ++column) {
        level.grid[column][0] = StoneWall;
        level.grid[column][16] = StoneWall;
    }
    for (int row = 0; row <= 16; ++row) {
        level.grid[0][row] = StoneWall;
        level.grid[18][row] = StoneWall;
    }
}

template <typename... Args>
std::string formatted(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The header's values that no level can be played with; the first one found.
std::optional<LevelFault> headerFault(const LoadedLevel& level, int headerBytesRead, bool empty) {
    const bool ballOutside = !ballStartsInPlayArea(level.ballX, level.ballY);
    if (level.timeLeft >= 0 && level.stonesLeft >= 0 && !ballOutside) return std::nullopt;
    if (empty) return LevelFault{1, "the file is empty", "Die Datei ist leer"};
    if (headerBytesRead < HeaderBytes)
        return LevelFault{1, formatted("the file ends after %d of its five header bytes", headerBytesRead),
                          formatted("Die Datei endet nach %d der f\xFCnf Kopfbytes", headerBytesRead)};
    if (level.timeLeft < 0)
        return LevelFault{1, formatted("the level time is negative (%d frames)", level.timeLeft),
                          formatted("Die Zeit ist negativ (%d)", level.timeLeft)};
    if (level.stonesLeft < 0)
        return LevelFault{1, formatted("the count of stones to clear is negative (%d)", level.stonesLeft),
                          formatted("Die Steinzahl ist negativ (%d)", level.stonesLeft)};
    return LevelFault{1,
                      formatted("the ball starts at (%d, %d), not wholly inside the play area (35, 35) to (595, 560)",
                                level.ballX, level.ballY),
                      "Der Ball startet au\xDF" "erhalb des Spielfelds"};
}

}  // namespace

bool ballStartsInPlayArea(int ballX, int ballY) {
    return ballX >= PlayAreaLeft && ballY >= PlayAreaTop && ballX + BallSize <= PlayAreaLeft + PlayAreaWidth &&
           ballY + BallSize <= PlayAreaTop + PlayAreaHeight;
}

ParsedLevel parseLevel(std::string_view bytes) {
    ParsedLevel parsed;
    LoadedLevel& level = parsed.level;
    resetGrid(level);
    TextReader reader(bytes);

    // Each header byte counts by its code, as a signed byte.
    int headerBytesRead = 0;
    const auto headerByte = [&] {
        const signed char code = reader.next();
        if (!reader.ended()) ++headerBytesRead;
        return code;
    };
    level.timeLeft = headerByte() * TimeUnit;
    level.stonesLeft = headerByte();
    level.ballX = headerByte() * BallUnit;
    level.ballY = headerByte() * BallUnit;
    const int colour = headerByte();
    level.ballColour = colour < 4 ? colour : 0;
    parsed.fault = headerFault(level, headerBytesRead, bytes.empty());

    for (int row = 0; row < FileRows; ++row) {
        for (int column = 0; column < FileColumns; ++column) {
            level.grid[column][row] = reader.next() - ValueBase;
            if (reader.next() == RowEnd) break;
        }
    }
    return parsed;
}

ParsedLevel readLevelFile(const char* gamePath) {
    std::string bytes;
    const platform::FileReading reading = platform::readRegularFile(gamePath, bytes, LevelFileLimit);
    if (reading == platform::FileReading::Read) return parseLevel(bytes);
    ParsedLevel failed = parseLevel({});
    const char* german = reading == platform::FileReading::Missing      ? "Die Datei fehlt"
                         : reading == platform::FileReading::NotRegular ? "Das ist keine Datei"
                         : reading == platform::FileReading::TooLarge   ? "Die Datei ist zu gro\xDF"
                                                                        : "Die Datei l\xE4sst sich nicht lesen";
    failed.fault = LevelFault{0, platform::describe(reading, LevelFileLimit), german};
    return failed;
}
