#pragma once
// Game paths are relative to the working directory and may use a backslash as the
// folder separator ("level\level1.dat").
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

std::string nativePath(const char* gamePath);
std::FILE* openFile(const char* gamePath, const char* mode);

// Writes the bytes to a temporary file beside path, flushes and syncs it, then
// renames it over path. On any failure the old file is untouched and false returned.
// On POSIX systems a link is written through to its target, a file the caller may
// not write is refused, and where no temporary file can be made beside it (a
// read-only folder) a writable file is written in place.
bool replaceFile(const char* gamePath, const void* data, std::size_t size);

bool readWholeFile(const char* gamePath, std::string& out, std::size_t limit = 64u << 20);
// The same; on failure why, in the system's words where it gave any.
bool readWholeFile(const char* gamePath, std::string& out, std::string& failure, std::size_t limit = 64u << 20);

// The file a game path names, as a full path: for messages that say which file.
std::string fullPath(const char* gamePath);

// The folder that holds the running program; empty when the system does not say.
std::filesystem::path programDirectory();

// Where the player's own files of a program go: $XDG_DATA_HOME (an absolute one),
// else ~/.local/share. Empty where the system has no such place or it is unknown.
std::filesystem::path userDataFolder();

// True when this process may make files in the folder.
bool mayWriteInto(const std::filesystem::path& folder);

}  // namespace platform
