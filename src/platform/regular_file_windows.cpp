// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a regular file on Windows: the path must name a plain file before it is
// opened.
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace platform {

FileReading readRegularFile(const char* gamePath, std::string& out, std::size_t limit) {
    out.clear();
    if (!gamePath || !*gamePath) return FileReading::Missing;
    std::error_code failed;
    const std::filesystem::path path = nativePath(gamePath);
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    if (status.type() == std::filesystem::file_type::not_found) return FileReading::Missing;
    if (failed) return FileReading::Unreadable;
    if (status.type() != std::filesystem::file_type::regular) return FileReading::NotRegular;
    const auto size = std::filesystem::file_size(path, failed);
    if (failed) return FileReading::Unreadable;
    if (size > limit) return FileReading::TooLarge;
    if (!readWholeFile(gamePath, out, limit)) {
        out.clear();
        return FileReading::Unreadable;
    }
    return FileReading::Read;
}

}  // namespace platform
