// SPDX-License-Identifier: GPL-3.0-or-later
// knoddel-site: the internet highscore site. Runs in the foreground until SIGTERM or
// SIGINT, then finishes the requests under way and closes the database.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "site/score_store.h"
#include "site/site_options.h"
#include "site/site_server.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = site::parseSiteOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "knoddel-site: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(site::UsageText, stdout);
        return 0;
    }

    // The stop signals go to one thread that waits for them; every other thread,
    // the server's included, starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up early must not end the site.
    signal(SIGPIPE, SIG_IGN);

    auto store = site::ScoreStore::open(options->database, error);
    if (!store) {
        std::fprintf(stderr, "knoddel-site: %s: %s\n", site::shownDatabase(options->database).c_str(), error.c_str());
        return 1;
    }
    site::SiteServer server(*store, options->behindProxy, options->basePath, stdout);
    const int port = server.bind(options->host, options->port, error);
    if (port < 0) {
        std::fprintf(stderr, "knoddel-site: cannot listen on %s:%d: %s\n", options->host.c_str(), options->port,
                     error.c_str());
        return 1;
    }
    std::printf("knoddel-site: listening on http://%s:%d with %s\n", options->host.c_str(), port,
                site::shownDatabase(options->database).c_str());
    std::fflush(stdout);

    std::thread stopper([&] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        server.stop();
    });
    const bool served = server.run();
    // The server may also end by itself; the waiting thread then gets its signal here.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("knoddel-site: stopped\n");
    return served ? 0 : 1;
}
