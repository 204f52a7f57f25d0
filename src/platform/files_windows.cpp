// SPDX-License-Identifier: GPL-3.0-or-later
// Saving, reading and finding the program on Windows.
#include <windows.h>

#include <random>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t TemporaryLetters = 6;

std::string temporaryPrefix(const std::string& path) { return path + ".tmp-"; }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool isDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

// A name is a plain file on a disk, not a device such as CON or NUL, nor a folder.
bool namesDiskFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = isDiskFile(file);
    CloseHandle(file);
    return disk;
}

// Writes everything from the start of the file and flushes it to the disk.
bool writeAll(HANDLE file, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    while (written < size) {
        const std::size_t chunk = size - written < (1u << 30) ? size - written : (1u << 30);
        DWORD n = 0;
        if (!WriteFile(file, bytes + written, static_cast<DWORD>(chunk), &n, nullptr) || n == 0) return false;
        written += n;
    }
    return FlushFileBuffers(file) != 0;
}

// A new temporary file beside path under a name that was free, open without sharing
// except for its own rename, so no other save clears it while it is written.
HANDLE makeTemporary(const std::string& path, std::string& name) {
    std::random_device seed;
    std::mt19937 letters(seed());
    const char* const alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPrefix(path);
        for (std::size_t i = 0; i < TemporaryLetters; ++i) name += alphabet[letters() % 36];
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Temporary files of path's pattern that no save holds open (a save that was killed
// left them) are removed; folders and links are left alone.
void clearStaleTemporaries(const std::string& path, const std::string& own) {
    const std::string folder = folderOf(path);
    const std::string prefix = temporaryPrefix(path).substr(folder == "." ? 0 : folder.size() + 1);
    const std::string ownName = own.substr(own.size() - prefix.size() - TemporaryLetters);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((temporaryPrefix(path) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name.size() != prefix.size() + TemporaryLetters || name == ownName) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        // Opened without sharing, so a file another save holds open is not touched.
        HANDLE stale = CreateFileA((folder + "\\" + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The folder takes no new file, but the file itself may be written: the new bytes go
// over the old ones and the file is cut to their length only after. A write that
// stops short (a full disk) puts back the old bytes it had covered.
bool writeInPlace(const std::string& path, const void* data, std::size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length{};
    bool ok = isDiskFile(file) && GetFileSizeEx(file, &length);
    const std::size_t oldSize = ok ? static_cast<std::size_t>(length.QuadPart) : 0;
    std::string old(size < oldSize ? size : oldSize, '\0');
    DWORD got = 0;
    if (ok && !old.empty()) ok = ReadFile(file, old.data(), static_cast<DWORD>(old.size()), &got, nullptr) && got == old.size();
    if (ok && !writeAll(file, data, size)) {
        ok = false;
        if (writeAll(file, old.data(), old.size()) && oldSize < size) {
            LARGE_INTEGER end{};
            end.QuadPart = static_cast<LONGLONG>(oldSize);
            if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) SetEndOfFile(file);
        }
    }
    // writeAll leaves the file pointer at the end of the new bytes: the cut goes there.
    if (ok) ok = SetEndOfFile(file) && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    return ok;
}

}  // namespace

// The runtime's rename does not replace an existing file, and its files have no
// sync: the temporary file is written, flushed to the disk and moved over the old
// one with the system's own calls.
bool replaceFile(const char* gamePath, const void* data, std::size_t size) {
    if (!gamePath || (!data && size > 0)) return false;
    const std::string path = nativePath(gamePath);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    if (exists && !namesDiskFile(path)) return false;

    std::string temporary;
    HANDLE file = makeTemporary(path, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_WRITE_PROTECT) return false;
        return exists && writeInPlace(path, data, size);
    }
    clearStaleTemporaries(path, temporary);
    // The data must be on disk before the move makes it the file; the move happens
    // while the file is still held, so nothing can clear it in between.
    bool ok = writeAll(file, data, size);
    if (ok) ok = MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!CloseHandle(file)) ok = false;
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

FileContents readRegularFile(const char* gamePath, std::size_t limit) {
    FileContents contents;
    const std::string path = nativePath(gamePath);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        contents.outcome = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadOutcome::Missing
                                                                                           : ReadOutcome::NotReadable;
        return contents;
    }
    contents.outcome = ReadOutcome::NotReadable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return contents;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return contents;
    bool ok = isDiskFile(file);
    char buffer[65536];
    while (ok) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) ok = false;
        if (n == 0) break;
        const std::size_t room = limit - contents.bytes.size();
        contents.bytes.append(buffer, n < room ? n : room);
        if (n > room) {
            contents.cut = true;
            break;
        }
    }
    CloseHandle(file);
    if (!ok) {
        contents.bytes.clear();
        return contents;
    }
    contents.outcome = ReadOutcome::Read;
    return contents;
}

// A lock file beside the file, since the file itself is replaced by the move; where
// none can be made, the file itself. The locked byte lies far past the end, so the
// lock never stands in the way of reading the file.
FileLock::FileLock(const char* gamePath) {
    const std::string path = nativePath(gamePath);
    HANDLE file = CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED pastTheEnd{};
    pastTheEnd.OffsetHigh = 0x7FFFFFFF;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &pastTheEnd)) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle ends its lock
}

std::filesystem::path programDirectory() {
    wchar_t name[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, name, static_cast<DWORD>(std::size(name)));
    if (length == 0 || length >= std::size(name)) return {};
    return std::filesystem::path(std::wstring(name, length)).parent_path();
}

// The Windows zip keeps his.dat beside its data, as the game always did there.
std::filesystem::path userDataFolder() { return {}; }

bool mayWriteInto(const std::filesystem::path&) { return true; }

}  // namespace platform
