// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh directory in the system's temporary folder, removed with all it holds when
// its holder goes. The path is empty when no directory could be made.
#include <filesystem>
#include <string>

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
