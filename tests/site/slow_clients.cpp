// SPDX-License-Identifier: GPL-3.0-or-later
#include "slow_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace site_tests {

namespace {

constexpr auto TrickleEvery = std::chrono::milliseconds(1000);

int slowConnection(std::uint32_t from, int port) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0) return -1;
    const timeval timeout{10, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    sockaddr_in site{};
    site.sin_family = AF_INET;
    site.sin_port = htons(static_cast<std::uint16_t>(port));
    site.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string start = "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    if (bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        connect(connection, reinterpret_cast<const sockaddr*>(&site), sizeof site) != 0 ||
        send(connection, start.data(), start.size(), MSG_NOSIGNAL) != ssize_t(start.size())) {
        close(connection);
        return -1;
    }
    return connection;
}

}  // namespace

SlowClients::SlowClients(int port, int count, int perAddress, std::uint32_t firstAddress) {
    allowManyOpenFiles();
    for (int i = 0; i < count; ++i) {
        const int connection = slowConnection(firstAddress + std::uint32_t(i / perAddress), port);
        if (connection >= 0) sockets_.push_back(connection);
    }
    trickler_ = std::thread([this] {
        auto next = std::chrono::steady_clock::now() + TrickleEvery;
        while (trickling_) {
            if (std::chrono::steady_clock::now() < next) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            for (int connection : sockets_) send(connection, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            next += TrickleEvery;
        }
    });
}

SlowClients::~SlowClients() {
    trickling_ = false;
    trickler_.join();
    for (int connection : sockets_) close(connection);
}

int SlowClients::stillOpen() const {
    int open = 0;
    for (int connection : sockets_) {
        char byte = 0;
        open += recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return open;
}

std::string SlowClients::addressText(std::uint32_t address) {
    in_addr text{};
    text.s_addr = htonl(address);
    char buffer[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &text, buffer, sizeof buffer);
    return buffer;
}

void allowManyOpenFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace site_tests
