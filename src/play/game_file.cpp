// GameFile: one C stdio stream. Level files are read as text: a carriage return
// before a line feed vanishes and a Ctrl-Z byte ends the file, the way the game has
// always read them, whatever the platform's C library does with the mode.
#include "play/game_file.h"

#include <cstring>

#include "platform/files.h"
#include "play/highscore_entry.h"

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
    entry = decodeHighscoreRecord(bytes);
    return got == sizeof bytes ? 1 : 0;
}
