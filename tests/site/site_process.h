// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// build/knoddel-site as the tests run it: started on a free loopback port with a
// fresh database, stopped with SIGTERM. Its log is kept for the tests to read.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace site_tests {

class SiteProcess {
public:
    explicit SiteProcess(std::vector<std::string> extraArguments = {});
    ~SiteProcess();
    SiteProcess(const SiteProcess&) = delete;
    SiteProcess& operator=(const SiteProcess&) = delete;

    int port() const { return port_; }  // 0 when it did not start
    const std::filesystem::path& database() const { return database_; }
    pid_t pid() const { return pid_; }
    // SIGTERM, then the exit status (-1 when it had to be killed after wait).
    int stop(std::chrono::seconds wait = std::chrono::seconds(10));
    // The exit status once it ends by itself within wait; -1 when it was still running
    // (it is killed then).
    int waitForExit(std::chrono::seconds wait);
    // The most memory it has held so far (VmHWM), in KiB; -1 when it is not running.
    long peakMemoryKiB() const;
    // SIGKILL, as a crash or the machine's end would stop it.
    void kill();
    std::string log() const;

    // Rows in the scores table, read beside the running site.
    int storedCount() const;

private:
    testing_support::TempDir dir_;
    std::filesystem::path database_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::thread reader_;
    mutable std::mutex logMutex_;
    std::string log_;
};

// Runs knoddel-site with the arguments to its end; exit status and what it printed.
// A site that starts serving instead is ended after a while (exit status 124).
// asVisitor: run by the super-user, it runs as "nobody", as a service runs as its
// own user.
struct SiteRun {
    int exitCode = -1;
    std::string output;
};
SiteRun runSite(const std::vector<std::string>& arguments, bool asVisitor = false);

}  // namespace site_tests
