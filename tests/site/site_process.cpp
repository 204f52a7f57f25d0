// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_process.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace site_tests {

namespace {

// The exit status within wait, else it is killed and -1 returned.
int waitForExitOf(pid_t pid, std::chrono::seconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs. A child ended by a signal
        // has no exit status and also gives -1.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught, so the blocking waitpid after it returns and leaves no
            // zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

// Starts the site on a port the system picks and blocks until its first line of output or its end.
// Extra arguments go last, so a test can follow the defaults with its own --db or --listen.
SiteProcess::SiteProcess(std::vector<std::string> extraArguments) : database_(dir_ / "scores.db") {
    std::vector<std::string> arguments = {KNODDEL_SITE_BINARY, "--db", database_.string(), "--listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        // execv wants a null-terminated array of pointers. They point into arguments, which must
        // stay unchanged until the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held this write end, the pipe would never report its end and joining
    // reader_ would hang.
    close(output[1]);
    // The first line names the port; the rest is the request log.
    FILE* stream = fdopen(output[0], "r");
    char line[512];
    // A site that fails to start writes its error here instead. The line goes to the log and port_
    // is not set.
    if (stream && std::fgets(line, sizeof line, stream)) {
        log_ = line;
        int port = 0;
        if (std::sscanf(line, "knoddel-site: listening on http://127.0.0.1:%d", &port) == 1) port_ = port;
    }
    // Draining the pipe all the time keeps the site from blocking on a full one. The thread owns
    // stream and ends when the site's side of the pipe closes.
    reader_ = std::thread([this, stream] {
        char buffer[4096];
        while (stream && std::fgets(buffer, sizeof buffer, stream)) {
            std::lock_guard lock(logMutex_);
            log_ += buffer;
        }
        if (stream) std::fclose(stream);
    });
}

SiteProcess::~SiteProcess() { stop(); }

// Returns the site's own exit code after SIGTERM, or -1 if it had to be killed or was already
// gone.
int SiteProcess::stop(std::chrono::seconds wait) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return waitForExit(wait);
}

int SiteProcess::waitForExit(std::chrono::seconds wait) {
    if (pid_ <= 0) return -1;
    const int status = waitForExitOf(pid_, wait);
    // The child is reaped, so its number may be reused and must not be signalled again. Joining
    // the reader afterwards makes log() complete.
    pid_ = -1;
    if (reader_.joinable()) reader_.join();
    return status;
}

// VmHWM is the peak resident size the kernel keeps for a process. It has to be read before stop(),
// after which this returns -1.
long SiteProcess::peakMemoryKiB() const {
    if (pid_ <= 0) return -1;
    FILE* status = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    if (status == nullptr) return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// Ends the site with no chance to clean up, unlike stop(). The :: is needed because this method
// hides the system call.
void SiteProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (reader_.joinable()) reader_.join();
}

std::string SiteProcess::log() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

// Counts through a read-only connection of its own, so it works while the site runs and after it
// stops. Any failure gives -1, which differs from an empty table's 0.
int SiteProcess::storedCount() const {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // The handle must be closed even when opening failed, and the statement finalized before that.
    sqlite3_close(db);
    return count;
}

SiteRun runSite(const std::vector<std::string>& arguments, bool asVisitor) {
    std::string command = "timeout 20 ";
    // Only root may change user, so without root the program runs as the current user even when
    // asVisitor is set.
    if (asVisitor && geteuid() == 0) command += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    command += testing_support::shellQuote(KNODDEL_SITE_BINARY);
    for (const std::string& argument : arguments) command += " " + testing_support::shellQuote(argument);
    // Joins stderr to stdout, so output holds error messages too, in the order they were written.
    command += " 2>&1";
    SiteRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace site_tests
