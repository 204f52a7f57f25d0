// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_support.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/bitmap.h"

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() : scratch("knoddel-test") {}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

EmptyDataTree::EmptyDataTree() {
    for (const char* folder : {"bilder", "level", "media"}) fs::create_directory(path() / folder);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path builtData() { return KNODDEL_DATA_DIR; }

void copyBuiltData(const fs::path& dir) {
    for (const char* sub : {"bilder", "level", "media"}) {
        if (fs::exists(builtData() / sub)) fs::copy(builtData() / sub, dir / sub, fs::copy_options::recursive);
    }
}

std::string scoringFirstLevel() {
    std::string text;
    text += static_cast<char>(100);  // time: 10000 play frames
    text += static_cast<char>(5);    // stones to clear
    text += static_cast<char>(50);   // ball at x 300
    text += static_cast<char>(50);   // and y 300
    text += static_cast<char>(0);    // colour 0, cleared by stones of kind 1
    for (int row = 0; row < 17; ++row) {
        for (int column = 0; column < 18; ++column) {
            const bool wall = row == 0 || row == 16 || column == 0 || column == 17;
            text += wall ? '=' : row == 2 ? '1' : '0';
            text += column < 17 ? ' ' : '\n';
        }
    }
    return text;
}

namespace {

bool superUser() { return ::geteuid() == 0; }

RunResult runGame(const std::string& prefix, const std::vector<std::string>& arguments, const std::string& inputScript,
                  const fs::path& dataDir) {
    TempDir scratch;
    if (!prefix.empty()) handToPlayer(scratch.path());
    std::string command = prefix + shellQuote(KNODDEL_BINARY) + " --headless";
    if (!dataDir.empty()) command += " --data " + shellQuote(dataDir.string());
    if (!inputScript.empty()) {
        scratch.write("input.keys", inputScript);
        command += " --input " + shellQuote((scratch / "input.keys").string());
    }
    const fs::path dumpFile = scratch / "dump.json";
    command += " --dump " + shellQuote(dumpFile.string());
    for (const auto& argument : arguments) command += " " + shellQuote(argument);
    command += " 2>&1";

    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dumpFile);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        result.dump = nlohmann::json::parse(text.str(), nullptr, false);
    }
    return result;
}

}  // namespace

RunResult runHeadless(const std::vector<std::string>& arguments, const std::string& inputScript,
                      const fs::path& dataDir) {
    return runGame("", arguments, inputScript, dataDir);
}

RunResult runHeadlessAsPlayer(const std::vector<std::string>& arguments, const std::string& inputScript,
                              const fs::path& dataDir) {
    return runGame(superUser() ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "", arguments, inputScript,
                   dataDir);
}

void handToPlayer(const fs::path& dir) {
    if (!superUser()) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return;
    // A file the player cannot take over would make the run fail for another reason.
    const auto handOver = [&](const fs::path& item) {
        if (::lchown(item.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) std::perror(item.c_str());
    };
    handOver(dir);
    std::error_code failed;
    for (const auto& item : fs::recursive_directory_iterator(dir, failed)) handOver(item.path());
}

std::unique_ptr<platform::Image> readBitmapFile(const fs::path& file, int width, int height) {
    auto image = std::make_unique<platform::Image>(width, height);
    if (!platform::loadBitmapInto(file.c_str(), *image)) return nullptr;
    return image;
}

}  // namespace testing_support
