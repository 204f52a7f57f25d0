// Saving and finding the program on Windows.
#include <windows.h>

#include <string>

#include "platform/files.h"

namespace platform {

namespace {

// Writes everything and flushes it to the disk; closes the handle in any case.
bool writeAndClose(HANDLE file, const void* data, std::size_t size) {
    bool ok = true;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (ok && written < size) {
        const std::size_t chunk = size - written < (1u << 30) ? size - written : (1u << 30);
        DWORD n = 0;
        if (!WriteFile(file, bytes + written, static_cast<DWORD>(chunk), &n, nullptr) || n == 0) ok = false;
        written += n;
    }
    if (ok && !FlushFileBuffers(file)) ok = false;
    if (!CloseHandle(file)) ok = false;
    return ok;
}

}  // namespace

// The runtime's rename does not replace an existing file, and its files have no
// sync: the temporary file is written, flushed to the disk and moved over the old
// one with the system's own calls. A write-protected file is refused, and where the
// folder takes no new file a file that may be written is written in place.
bool replaceFile(const char* gamePath, const void* data, std::size_t size) {
    if (!gamePath || (!data && size > 0)) return false;
    const std::string path = nativePath(gamePath);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    const std::string temporary = path + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (!exists) return false;
        file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE && writeAndClose(file, data, size);
    }
    // The data must be on disk before the move makes it the file.
    bool ok = writeAndClose(file, data, size);
    if (ok && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
    }
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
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
