#pragma once
// A holder of one C stdio stream, for the level reader and the highscore file.
#include <cstdio>

struct HighscoreEntry;

class GameFile {
public:
    GameFile() = default;
    ~GameFile() { close(); }
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    bool openRead(const char* path);  // text reading, for level files
    bool open(const char* path, const char* mode);
    void close();
    bool isOpen() const { return stream != nullptr; }

    // One character as a signed byte; "~" once the end has been met.
    signed char readChar();
    // One 36-byte record; bytes the file does not hold read as zero. Returns the
    // number of whole records read (0 or 1).
    int readRecord(HighscoreEntry& entry);

private:
    std::FILE* stream = nullptr;
    bool endMet = false;
    bool textMode = true;  // opened without "b": CR LF reads as LF, Ctrl-Z ends the file
};
