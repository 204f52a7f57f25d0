// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests: temporary data trees, running the game headless and
// reading its dump.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image.h"
#include "shared/scratch_directory.h"
#include "shared/shell_quote.h"

namespace testing_support {

// A fresh empty directory under the system's temp folder, removed on destruction.
class TempDir {
public:
    TempDir();
    const std::filesystem::path& path() const { return scratch.path(); }
    std::filesystem::path operator/(const std::string& name) const { return path() / name; }
    void write(const std::string& relative, const std::string& bytes) const;

private:
    ScratchDirectory scratch;
};

// A data tree of the three folders with nothing in them: the game takes it for its
// data and reports every picture and sound it misses.
class EmptyDataTree : public TempDir {
public:
    EmptyDataTree();
};

// Makes a directory the working directory for its own lifetime.
class InsideDirectory {
public:
    explicit InsideDirectory(const std::filesystem::path& dir) : before(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InsideDirectory() { std::filesystem::current_path(before); }
    InsideDirectory(const InsideDirectory&) = delete;
    InsideDirectory& operator=(const InsideDirectory&) = delete;

private:
    std::filesystem::path before;
};

// An environment variable set (or, for a null value, unset) for the object's lifetime;
// the old value, or its absence, comes back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ScopedEnvironment(const char* name, const std::string& value) : ScopedEnvironment(name, value.c_str()) {}
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// The built data tree (bilder/, level/, media/).
std::filesystem::path builtData();
// Copies the built data tree into dir (pictures, levels and sounds).
void copyBuiltData(const std::filesystem::path& dir);

// A first level whose ball, started in the middle going up, meets a row of stones of
// its own colour: the game is sure to score whatever the level files hold.
std::string scoringFirstLevel();

using ::shellQuote;

struct RunResult {
    int exitCode = -1;
    nlohmann::json dump;  // null when no dump was written
    std::string output;   // stdout and stderr
};

// Runs build/knoddel --headless with the given extra arguments; when inputScript is
// not empty it is written to a file and passed with --input. The dump is read back.
RunResult runHeadless(const std::vector<std::string>& arguments, const std::string& inputScript = "",
                      const std::filesystem::path& dataDir = {});

// The same, run as an ordinary user so that file permissions bind the game: under the
// super-user as "nobody" (through setpriv), otherwise as the user running the tests.
RunResult runHeadlessAsPlayer(const std::vector<std::string>& arguments, const std::string& inputScript,
                              const std::filesystem::path& dataDir);
// Gives a folder and everything in it to that user; nothing to do unless under the
// super-user.
void handToPlayer(const std::filesystem::path& dir);

// A BMP file (a --screenshot ending in .bmp, or a picture of the data tree) read at
// width x height; null when it is missing or does not decode.
std::unique_ptr<platform::Image> readBitmapFile(const std::filesystem::path& file, int width, int height);

}  // namespace testing_support
