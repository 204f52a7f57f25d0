// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HTTP/1.1 server for the open internet on libmicrohttpd: a few threads, each an
// epoll loop, so a slow client costs a socket and a little memory, never a thread.
// The limits below bound what any one client can hold; the routes see whole requests
// with bodies read by the server up to the longest one they take.
#include <cstddef>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "site/listen_socket.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace site {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // as the client sent it, query included
    std::string peer;    // the address the connection comes from
    std::string client;  // who the routes take the client to be (see clientOf)
    std::string body;
    // A request header's value, empty when it is missing.
    std::string header(const char* name) const;

    MHD_Connection* connection = nullptr;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
    HeaderList headers;
};

class HttpRoutes {
public:
    virtual ~HttpRoutes() = default;
    // The client's address as the routes count it, asked once the headers are in.
    virtual std::string clientOf(const HttpRequest& request) = 0;
    // Called once the headers are in: an answer here is sent without reading the body.
    virtual std::optional<HttpAnswer> beforeBody(const HttpRequest& request) = 0;
    virtual HttpAnswer answer(const HttpRequest& request) = 0;
    // The answer for a request the server refuses by itself (413: a body too long).
    virtual HttpAnswer refusal(int status) = 0;
    // Once per request, answered or not (status 0 when the server gave up on it).
    virtual void finished(const HttpRequest& request, int status, std::size_t bodyBytes) = 0;
};

struct HttpLimits {
    std::size_t longestBody = 2048;
    unsigned threads = 4;
    unsigned connections = 10000;       // further clients wait in the kernel's queue
    unsigned perAddress = 32;           // 0: none (behind a proxy all come from one address)
    std::size_t memoryPerConnection = 16384;  // request line, headers and buffers
    unsigned idleSeconds = 5;           // a connection silent this long is closed
    unsigned stopGraceMilliseconds = 500;  // the most a stop waits for requests under way
};

class HttpDaemon {
public:
    HttpDaemon(HttpRoutes& routes, HttpLimits limits, HeaderList everyAnswer);
    ~HttpDaemon();
    HttpDaemon(const HttpDaemon&) = delete;
    HttpDaemon& operator=(const HttpDaemon&) = delete;

    // The port bound, or -1 and the system's reason.
    int bind(const std::string& host, int port, std::string& error);
    // Serves from its own threads until stop(); false and a reason when it cannot start.
    bool start(std::string& error);
    // Takes no new connection, lets the requests under way finish (at most the grace
    // time), then closes every connection.
    void stop();

    struct Exchange;

private:
    friend struct DaemonCallbacks;

    HttpRoutes& routes_;
    const HttpLimits limits_;
    const HeaderList everyAnswer_;
    ListenSocket socket_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex mutex_;
    std::condition_variable idle_;
    int underWay_ = 0;  // requests whose headers are in and whose answer is not yet sent
};

}  // namespace site
