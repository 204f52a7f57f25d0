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

// The program's own folder when the data lies right beside it (the Windows zip),
// else its data/ folder (a build tree).
fs::path besideProgram() {
    const fs::path program = platform::programDirectory();
    if (program.empty()) return {};
    return isDirectory(program / "bilder") ? program : program / "data";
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
        directory.assign(1, '.');  // not = ".": GCC 12 warns wrongly about that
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
    directory.assign(1, '.');
    return true;
}
