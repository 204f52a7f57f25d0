// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/listen_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace site {

namespace {

// Turns a host and port into one listening TCP socket: the addresses getaddrinfo finds are tried
// in order and the first that binds and listens is kept. Its port is then read back from the
// kernel, so asking for port 0 reports the one chosen. Separately, it raises the process's limit
// of open files and reports what holds.
constexpr int Backlog = 1024;

int boundPort(int descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

ListenSocket openListenSocket(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An empty host is passed as null, which together with AI_PASSIVE means the wildcard address.
    const int lookup = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
    if (lookup != 0) {
        error = gai_strerror(lookup);
        return {};
    }
    ListenSocket result;
    error = "no address";
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int descriptor = socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (descriptor < 0) {
            error = std::strerror(errno);
            continue;
        }
        const int on = 1;
        setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Accepted connections inherit it: every answer leaves at once, not after the
        // client's delayed acknowledgement.
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (bind(descriptor, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(descriptor, Backlog) == 0) {
            result.descriptor = descriptor;
            result.port = boundPort(descriptor);
            result.ipv6 = candidate->ai_family == AF_INET6;
            error.clear();
            break;
        }
        // Read before close, which may change errno. When no candidate works, the caller gets the
        // last one's reason.
        error = std::strerror(errno);
        close(descriptor);
    }
    freeaddrinfo(found);
    return result;
}

unsigned raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because raising may fail; the value returned is the one in force.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Capped at 1048576, so an unlimited value also fits in unsigned.
    return limit.rlim_cur > 1u << 20 ? 1u << 20 : unsigned(limit.rlim_cur);
}

}  // namespace site
