// GameFile: one C stdio stream. Level files are read as text: a carriage return
// before a line feed vanishes and a Ctrl-Z byte ends the file, the way the game has
// always read them, whatever the platform's C library does with the mode.
#include "play/game_file.h"

#include <cstring>

#include "platform/files.h"
#include "screens/highscore_entry.h"

namespace {

constexpr int EndOfTextFile = 26;  // Ctrl-Z
constexpr signed char EndMark = '~';

bool isTextMode(const char* mode) { return std::strchr(mode, 'b') == nullptr; }

}  // namespace

bool GameFile::openRead(const char* path) { return open(path, "r"); }

bool GameFile::open(const char* path, const char* mode) {
    close();
    stream = platform::openFile(path, mode);
    endMet = false;
    textMode = isTextMode(mode);
    return stream != nullptr;
}

void GameFile::close() {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
    endMet = false;
}

signed char GameFile::readChar() {
    if (endMet || stream == nullptr) {
        endMet = true;
        return EndMark;
    }
    int c = std::fgetc(stream);
    if (c == EOF || (textMode && c == EndOfTextFile)) {
        endMet = true;
        return EndMark;
    }
    if (textMode && c == '\r') {
        const int next = std::fgetc(stream);
        if (next == '\n') {
            c = '\n';
        } else if (next != EOF) {
            std::ungetc(next, stream);
        }
    }
    return static_cast<signed char>(static_cast<unsigned char>(c));
}

int GameFile::readRecord(HighscoreEntry& entry) {
    unsigned char bytes[HighscoreRecordSize] = {};
    std::size_t got = 0;
    if (stream != nullptr) got = std::fread(bytes, 1, sizeof bytes, stream);
    std::memcpy(entry.name, bytes, sizeof entry.name);
    // A name without its zero byte is cut at 31 characters.
    entry.name[sizeof entry.name - 1] = '\0';
    const unsigned char* s = bytes + sizeof entry.name;
    const std::uint32_t score = std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 |
                                std::uint32_t(s[2]) << 16 | std::uint32_t(s[3]) << 24;
    entry.score = static_cast<std::int32_t>(score);
    return got == sizeof bytes ? 1 : 0;
}

int GameFile::writeRecord(const HighscoreEntry& entry) {
    if (stream == nullptr) return 0;
    unsigned char bytes[HighscoreRecordSize] = {};
    std::memcpy(bytes, entry.name, sizeof entry.name);
    const auto score = static_cast<std::uint32_t>(entry.score);
    for (int i = 0; i < 4; ++i) bytes[sizeof entry.name + i] = static_cast<unsigned char>(score >> (8 * i));
    return static_cast<int>(std::fwrite(bytes, sizeof bytes, 1, stream));
}
