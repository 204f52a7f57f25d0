#pragma once
// The site's routes on an HTTP server: the list, the form, the submission and the
// list as JSON, one log line per request.
#include <cstdio>
#include <memory>
#include <string>

#include "site/score_store.h"
#include "site/submission_limit.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace site {

// A form of three short fields needs far less; anything longer is refused unread.
constexpr std::size_t LongestBody = 2048;
constexpr int SubmissionsPerMinute = 5;
constexpr int ListLength = 100;

class SiteServer {
public:
    SiteServer(ScoreStore& store, bool behindProxy, std::FILE* log);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // The port bound (the chosen one for port 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool run();
    void stop();

private:
    void addRoutes();
    void submit(const httplib::Request& request, httplib::Response& response);
    std::string clientAddress(const httplib::Request& request) const;
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    ScoreStore& store_;
    const bool behindProxy_;
    std::FILE* log_;
    SubmissionLimit limit_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace site
