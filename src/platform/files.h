// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game paths are relative to the working directory and may use a backslash as the
// folder separator ("level\level1.dat").
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

std::string nativePath(const char* gamePath);
std::FILE* openFile(const char* gamePath, const char* mode);

// Writes the bytes to a temporary file of a unique name beside path, opened only if
// it did not exist, syncs it and renames it over path; temporary files of the same
// pattern that no save holds any more are cleared. On any failure the old file is
// untouched, the temporary file removed and false returned. Only a regular file is
// replaced: a device, a FIFO or a folder in its place is refused and left alone. A
// link is written through to its target, a file the caller may not write is refused,
// and where no temporary file can be made beside it (a read-only folder) a writable
// file is written in place: the whole of it in one write, cut to size only after.
bool replaceFile(const char* gamePath, const void* data, std::size_t size);

enum class ReadOutcome { Read, Missing, NotReadable };

// A file's bytes, at most limit of them (cut tells whether it held more). Only a
// regular file is read, and opening it never blocks: a FIFO, a device or a folder is
// NotReadable, as is a file the process may not read.
struct FileContents {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
    bool cut = false;
};
FileContents readRegularFile(const char* gamePath, std::size_t limit);

// Keeps other copies of the game away from a file from its reading to its
// replacement: on POSIX systems the folder that holds the file's target is locked
// (flock), on Windows a lock file beside it (LockFileEx). Waits for the copy that
// holds the lock; where no lock can be had, the holder goes on without one.
class FileLock {
public:
    explicit FileLock(const char* gamePath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return handle_ != NoHandle; }

private:
    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t handle_ = NoHandle;
};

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
