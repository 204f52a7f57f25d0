// SPDX-License-Identifier: GPL-3.0-or-later
#include "badinput/scenario.h"

#include "badinput/sample_files.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace badinput {

// Lines stay in the order of the calls and are not sorted by time. press(300, "Escape") adds "300
// press Escape"; returning the script lets calls be chained.
Script& Script::press(std::uint32_t at, const char* key) {
    text_ += std::to_string(at) + " press " + key + "\n";
    return *this;
}

// Writes two events, so hold(1000, 1500, "Left") adds "1000 down Left" and then "1500 up Left".
Script& Script::hold(std::uint32_t from, std::uint32_t to, const char* key) {
    text_ += std::to_string(from) + " down " + key + "\n" + std::to_string(to) + " up " + key + "\n";
    return *this;
}

// The menu waits 200 ms after each redraw before it reads the keys again.
Script& Script::showList(std::uint32_t at) {
    // Steps of 400 ms leave room for that wait: from 2000 the keys come at 2000, 2400 and 2800.
    return press(at, "Down").press(at + 400, "Down").press(at + 800, "Return");
}

Messages Outcome::messages() const {
    Messages list;
    // Indexing a const JSON object with a key it lacks is undefined, so the key is checked first.
    // A run without a dump gives an empty list.
    if (dump.is_null() || !dump.contains("messages")) return list;
    for (const auto& message : dump["messages"]) {
        list.emplace_back(message.value("caption", ""), message.value("text", ""));
    }
    return list;
}

namespace {

// Reads two descriptors until both have ended, taking whichever has bytes. The caller still has to
// close them.
void readBoth(int first, std::string& firstBytes, int second, std::string& secondBytes) {
    pollfd descriptors[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
    std::string* targets[2] = {&firstBytes, &secondBytes};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a closed pipe may report only a hang-up,
            // and the read is what turns that into end of file.
            if (descriptors[i].fd < 0 || descriptors[i].revents == 0) continue;
            const ssize_t n = ::read(descriptors[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero means that every write end is closed. A real read error ends this stream in the
            // same way and keeps what has arrived so far.
            if (n <= 0) {
                descriptors[i].fd = -1;  // poll() skips negative descriptors
                --open;
            } else {
                targets[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
}

}  // namespace

// Forks the game with its dump on descriptor 3 and its stderr on a second pipe, reads both to the
// end, then collects the exit status. If the setup fails before the child exists, the caller gets
// the default Outcome, with exit code -1 and a null dump.
Outcome runGame(const fs::path& dataDir, const Script& script, const RunOptions& options) {
    testing_support::TempDir scratch;
    scratch.write("input.keys", script.text());
    std::vector<std::string> arguments = {KNODDEL_BINARY, "--headless", "--data", dataDir.string(), "--input",
                                          (scratch / "input.keys").string(), "--run-ms", std::to_string(options.runMs),
                                          "--seed", "7", "--dump", "/dev/fd/3"};
    // Appended last, after the fixed options.
    arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());

    int dumpPipe[2];
    int errorPipe[2];
    Outcome outcome;
    // Closed on exec, so a game started at the same time from another thread does not
    // hold this one's pipes open.
    if (::pipe2(dumpPipe, O_CLOEXEC) != 0) return outcome;
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) return outcome;
    // Looked up before the fork: the child of a process with threads calls only what is
    // safe there.
    const passwd* player = options.asPlayer && ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (options.asPlayer && ::geteuid() == 0 && !player) return outcome;
    // The game opens its end of the dump pipe again by name, which the pipe's owner may.
    if (player && ::fchown(dumpPipe[1], player->pw_uid, player->pw_gid) != 0) return outcome;
    const pid_t child = ::fork();
    if (child < 0) return outcome;
    if (child == 0) {
        ::dup2(dumpPipe[1], 3);
        ::dup2(errorPipe[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        // dup2 clears close-on-exec on a new copy but does nothing when source and target are the
        // same number. A dump pipe already at 3 would keep the flag and be closed by execv.
        for (int kept : {1, 2, 3}) ::fcntl(kept, F_SETFD, 0);
        for (int descriptor : {dumpPipe[0], dumpPipe[1], errorPipe[0], errorPipe[1], null}) {
            // Numbers up to 3 now carry the redirected streams and must stay open.
            if (descriptor > 3) ::close(descriptor);
        }
        if (player) {
            // The user id goes last, since giving up root first would make the two group calls
            // fail. Exit code 126 marks a failure here, 127 a failed execv.
            if (::setgroups(0, nullptr) != 0 || ::setgid(player->pw_gid) != 0 || ::setuid(player->pw_uid) != 0) ::_exit(126);
        }
        if (options.fileSizeLimit > 0) {
            // A write past the limit then fails with EFBIG instead of killing the game.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        // The pointers refer to the strings in arguments, which must stay unchanged until execv.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(dumpPipe[1]);
    ::close(errorPipe[1]);
    // Both pipes are drained together, so neither can fill up and stall the game.
    std::string errors;
    std::string dump;
    // Returns only at end of file on both pipes, which is why the parent closes its own write ends
    // first.
    readBoth(dumpPipe[0], dump, errorPipe[0], errors);
    ::close(dumpPipe[0]);
    ::close(errorPipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A game killed by a signal has no exit code and is reported as -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.errors = errors;
    // With exceptions off, an empty or cut-off dump parses to a discarded value. It is turned into
    // null below, the one state that Outcome's accessors test for.
    outcome.dump = nlohmann::json::parse(dump, nullptr, false);
    if (outcome.dump.is_discarded()) outcome.dump = nullptr;
    return outcome;
}

std::string DataTree::read(const std::string& relative) const { return readFile(dir_ / relative); }

std::vector<std::pair<std::string, std::string>> DataTree::snapshot() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
        const std::string relative = fs::relative(entry.path(), dir_.path()).string();
        // Directories are listed too, with a trailing slash and no bytes, so an empty one left
        // behind also shows.
        files.emplace_back(relative + (entry.is_directory() ? "/" : ""), entry.is_regular_file() ? read(relative) : "");
    }
    // Directory iteration has no fixed order; sorting lets two snapshots be compared directly.
    std::sort(files.begin(), files.end());
    return files;
}

// The whole text must match; the caption is ignored.
int count(const Messages& messages, const std::string& text) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [&](const Message& message) { return message.second == text; }));
}

std::string quickScoreLevel() {
    std::vector<std::string> rows(17, "=0000000000000000=");
    rows[0] = rows[16] = std::string(18, '=');
    // The only stone in the level, while the header below asks for 5.
    rows[3][8] = '1';
    // The header values are raw bytes, not digits: 90 is written as one byte of that value, and
    // colour 0 as a NUL.
    return samples::levelFile(90, 5, 48, 60, 0, rows);
}

std::string randomBytes(std::size_t size, std::uint32_t seed) {
    // The standard fixes this generator's output for a given seed, so a failing input can be made
    // again on any platform.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

}  // namespace badinput
