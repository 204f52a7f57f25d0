// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/http_daemon.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace site {

// One request from its first line to the end of its answer.
struct HttpDaemon::Exchange {
    // Strings here are copies owned by the exchange, but the connection pointer inside is borrowed
    // from the library and is good only until completed clears it.
    HttpRequest request;
    bool started = false;   // the routes have seen its headers
    bool tooLarge = false;  // its body went past the longest the routes take
    bool answered = false;
    // Stays 0 until a response is queued, which is how finished learns that a request ended
    // without one.
    int status = 0;
    std::size_t bodyBytes = 0;
};

namespace {

// Yields an empty string when the library has no address or the family is neither IPv4 nor IPv6.
// The buffer has the IPv6 length, which also holds any IPv4 text.
std::string peerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) return {};
    char text[INET6_ADDRSTRLEN] = "";
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

// Asks the library live, so it finds values only while the request is open; in finished the
// connection is already null and each header reads as empty.
std::string HttpRequest::header(const char* name) const {
    if (connection == nullptr) return {};
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value == nullptr ? std::string() : std::string(value);
}

// The library's C callbacks, each handing on to the daemon they were registered with.
struct DaemonCallbacks {
    // Runs as the URI log callback before the headers are parsed, so it sees the target with its
    // query. What it returns becomes the context pointer that access and completed receive, and
    // client holds the peer address until clientOf can be asked.
    static void* firstLine(void* daemon, const char* uri, MHD_Connection* connection) {
        (void)daemon;
        // Owned by the library's context pointer from here on and deleted in completed.
        auto* exchange = new HttpDaemon::Exchange;
        exchange->request.target = uri == nullptr ? "" : uri;
        exchange->request.peer = peerAddress(connection);
        exchange->request.client = exchange->request.peer;
        return exchange;
    }

    // The library calls this several times per request: once with the headers, then for each piece
    // of body, and last with a size of 0, which is when the answer is made.
    static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* upload, size_t* uploadSize, void** context) {
        auto& daemon = *static_cast<HttpDaemon*>(cls);
        if (*context == nullptr) *context = firstLine(cls, url, connection);
        auto& exchange = *static_cast<HttpDaemon::Exchange*>(*context);
        HttpRequest& request = exchange.request;
        request.connection = connection;
        // The first call carries no body data, so it only counts the request, fills in the fields
        // and asks for an early answer.
        if (!exchange.started) {
            exchange.started = true;
            {
                std::lock_guard lock(daemon.mutex_);
                // Balanced by the decrement in completed, which looks at started so that a request
                // that ended before its headers were in isn't subtracted.
                ++daemon.underWay_;
            }
            request.method = method == nullptr ? "" : method;
            request.path = url == nullptr ? "" : url;
            // Asked before beforeBody, so that call already sees the final client.
            request.client = daemon.routes_.clientOf(request);
            if (auto early = daemon.routes_.beforeBody(request)) return send(daemon, exchange, *early);
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            // With a limit of 2048 and 2000 bytes held, a piece of 48 still fits while one of 49
            // drops the body. Later pieces are then swallowed without being stored, so memory
            // stays bounded.
            if (!exchange.tooLarge && request.body.size() + *uploadSize > daemon.limits_.longestBody) {
                exchange.tooLarge = true;
                request.body.clear();
            }
            if (!exchange.tooLarge) request.body.append(upload, *uploadSize);
            *uploadSize = 0;
            // The size set to 0 tells the library that the whole piece was used; otherwise it
            // would offer the rest again.
            return MHD_YES;
        }
        if (exchange.tooLarge) return send(daemon, exchange, daemon.routes_.refusal(413));
        return send(daemon, exchange, daemon.routes_.answer(request));
    }

    static MHD_Result send(HttpDaemon& daemon, HttpDaemon::Exchange& exchange, const HttpAnswer& answer) {
        // The library has to copy the body, because the answer is often a temporary that is gone
        // once send returns.
        MHD_Response* response = MHD_create_response_from_buffer(
            answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
        // Returning MHD_NO makes the library close the connection, and the request is then
        // reported with status 0.
        if (response == nullptr) return MHD_NO;
        for (const auto& [name, value] : daemon.everyAnswer_) MHD_add_response_header(response, name.c_str(), value.c_str());
        for (const auto& [name, value] : answer.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
        if (!answer.contentType.empty())
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
        const MHD_Result queued = MHD_queue_response(exchange.request.connection, unsigned(answer.status), response);
        // Gives up only this function's reference; a queued response lives on until the library
        // has sent it.
        MHD_destroy_response(response);
        if (queued == MHD_YES) {
            exchange.answered = true;
            exchange.status = answer.status;
            exchange.bodyBytes = answer.body.size();
        }
        return queued;
    }

    // Runs at the end of each request, whether answered, timed out or cut off, and frees what
    // firstLine made.
    static void completed(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        auto& daemon = *static_cast<HttpDaemon*>(cls);
        auto* exchange = static_cast<HttpDaemon::Exchange*>(*context);
        if (exchange == nullptr) return;
        *context = nullptr;
        exchange->request.connection = nullptr;
        // Comes before the count goes down, so a stop that sees zero knows these finished calls
        // have returned.
        daemon.routes_.finished(exchange->request, exchange->status, exchange->bodyBytes);
        if (exchange->started) {
            std::lock_guard lock(daemon.mutex_);
            if (--daemon.underWay_ == 0) daemon.idle_.notify_all();
        }
        delete exchange;
    }

    // The library's own messages (a client refused, a socket error) stay out of the
    // request log; they go to standard error. It speaks once for every connection it
    // refuses, so under a flood only the first few of each second go out and the next
    // line says how many were left: the journal's rate limit would drop the request
    // log with them.
    static void message(void*, const char* format, va_list arguments) {
        // With 25 messages in one second, 10 are written and 15 counted; the first message of a
        // later second prints the 15 before its own text.
        constexpr int PerSecond = 10;
        static std::mutex mutex;
        static long long second = -1;
        static int written = 0;
        static long long leftOut = 0;
        const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::steady_clock::now().time_since_epoch()).count();
        // Held while writing too, so the prefix and text of messages from several threads don't
        // mix.
        std::lock_guard lock(mutex);
        if (now != second) {
            if (leftOut > 0) std::fprintf(stderr, "knoddel-site: %lld more messages of the HTTP server left out\n", leftOut);
            second = now;
            written = 0;
            leftOut = 0;
        }
        if (written == PerSecond) {
            ++leftOut;
            return;
        }
        ++written;
        std::fputs("knoddel-site: ", stderr);
        std::vfprintf(stderr, format, arguments);
    }
};

HttpDaemon::HttpDaemon(HttpRoutes& routes, HttpLimits limits, HeaderList everyAnswer)
    : routes_(routes), limits_(limits), everyAnswer_(std::move(everyAnswer)) {}

// The socket has to outlive the daemon that listens on it. Quiescing leaves closing it to the
// caller, so it's closed here, as it is when start was never called.
HttpDaemon::~HttpDaemon() {
    stop();
    if (socket_.descriptor >= 0) close(socket_.descriptor);
}

int HttpDaemon::bind(const std::string& host, int port, std::string& error) {
    socket_ = openListenSocket(host, port, error);
    return socket_.descriptor < 0 ? -1 : socket_.port;
}

bool HttpDaemon::start(std::string& error) {
    if (socket_.descriptor < 0) {
        error = "not bound";
        return false;
    }
    // A limit of 1024 files gives 960 connections, 20000 gives the configured 10000, and 128 or
    // less gives 64.
    const unsigned openFiles = raiseOpenFileLimit();
    // Room for the database, the log and the library's own descriptors.
    const unsigned connections = std::min(limits_.connections, openFiles > 128 ? openFiles - 64 : 64u);
    // The ITC flag is what lets MHD_quiesce_daemon wake the threads, so stop depends on it.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    if (socket_.ipv6) flags |= MHD_USE_IPv6;
    // Port 0 is ignored because the listening socket is handed over. The logger comes first so it
    // also catches messages about the options after it. These are variadic arguments, so a limit's
    // type has to match what its option reads: size_t for the memory limit, unsigned for the
    // others.
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &DaemonCallbacks::access, this,
        MHD_OPTION_EXTERNAL_LOGGER, &DaemonCallbacks::message, nullptr,
        MHD_OPTION_LISTEN_SOCKET, socket_.descriptor,
        MHD_OPTION_THREAD_POOL_SIZE, limits_.threads,
        MHD_OPTION_CONNECTION_LIMIT, connections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.perAddress,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.memoryPerConnection,
        MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds,
        MHD_OPTION_URI_LOG_CALLBACK, &DaemonCallbacks::firstLine, this,
        MHD_OPTION_NOTIFY_COMPLETED, &DaemonCallbacks::completed, this,
        MHD_OPTION_END);
    if (daemon_ == nullptr) {
        error = "the HTTP server did not start";
        return false;
    }
    return true;
}

// A second call finds daemon_ null and does nothing, so the destructor can call it after an
// earlier stop.
void HttpDaemon::stop() {
    if (daemon_ == nullptr) return;
    MHD_quiesce_daemon(daemon_);
    {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so completed can count down. The lock must be gone before
        // MHD_stop_daemon, which runs completed for the connections still open and would otherwise
        // block on it.
        idle_.wait_for(lock, std::chrono::milliseconds(limits_.stopGraceMilliseconds), [this] { return underWay_ == 0; });
    }
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

}  // namespace site
