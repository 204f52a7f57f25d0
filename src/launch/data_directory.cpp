#include "launch/data_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

fs::path besideProgram() {
    const fs::path program = platform::programDirectory();
    return program.empty() ? fs::path() : program / "data";
}

}  // namespace

bool findDataDirectory(const std::string& given, std::string& directory, std::string& error) {
    if (!given.empty()) {
        if (!isDirectory(given)) {
            error = "knoddel: --data " + given + " is not a directory";
            return false;
        }
        directory = given;
        return true;
    }
    if (isDirectory("bilder")) {
        directory = ".";
        return true;
    }
#ifdef KNODDEL_DATA_DIR
    if (isDirectory(KNODDEL_DATA_DIR)) {
        directory = KNODDEL_DATA_DIR;
        return true;
    }
#endif
    if (const fs::path beside = besideProgram(); !beside.empty() && isDirectory(beside)) {
        directory = beside.string();
        return true;
    }
    directory = ".";
    return true;
}
