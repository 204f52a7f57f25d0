// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/scratch_directory.h"

#include <random>
#include <system_error>

namespace fs = std::filesystem;

// A name no one else holds: create_directory makes the folder only when it does not
// exist yet, so two runs never share one (the same on Linux and Windows).
ScratchDirectory::ScratchDirectory(const std::string& prefix) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return;
    std::random_device seed;
    std::mt19937_64 names(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temporary / (prefix + "-" + std::to_string(names() % 1000000000));
        if (fs::create_directory(candidate, error) && !error) {
            path_ = candidate;
            return;
        }
    }
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A test may have taken the write permission away to see a save fail.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}
