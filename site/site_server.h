// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The site's routes on its HTTP server: the list, the form, the submission and the
// list as JSON, one log line per request.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "site/http_daemon.h"
#include "site/score_store.h"
#include "site/submission_limit.h"

namespace site {

// A form of three short fields needs far less; anything longer is refused unread.
constexpr std::size_t LongestBody = 2048;
constexpr int SubmissionsPerMinute = 5;
constexpr int ListLength = 100;

class SiteServer : private HttpRoutes {
public:
    // basePath: "" or the path the site is served under ("/highscore").
    SiteServer(ScoreStore& store, bool behindProxy, std::string basePath, std::FILE* log);
    ~SiteServer() override;
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // The port bound (the chosen one for port 0), or -1 and the system's reason.
    int bind(const std::string& host, int port, std::string& error);
    // Serves until stop(); false when it could not.
    bool run();
    void stop();

private:
    std::string clientOf(const HttpRequest& request) override;
    std::optional<HttpAnswer> beforeBody(const HttpRequest& request) override;
    HttpAnswer answer(const HttpRequest& request) override;
    HttpAnswer refusal(int status) override;
    void finished(const HttpRequest& request, int status, std::size_t bodyBytes) override;

    HttpAnswer submit(const HttpRequest& request);
    // The path under the base ("/" for the base itself); nullopt for one outside it.
    std::optional<std::string> localPath(const std::string& path) const;
    HttpAnswer errorAnswer(int status) const;

    ScoreStore& store_;
    const bool behindProxy_;
    const std::string basePath_;
    std::FILE* log_;
    SubmissionLimit limit_;
    HttpDaemon daemon_;
    std::mutex logMutex_;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopAsked_ = false;
};

}  // namespace site
