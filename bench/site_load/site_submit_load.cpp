// SPDX-License-Identifier: GPL-3.0-or-later
// Submissions to a running site, as many players at once send them: distinct valid
// entries, each connection from its own loopback address (127.4.0.1 upward) so the
// per-address limit stays out of the way, a number of them on one kept connection.
// Prints the submissions per second and the answers' statuses.
//   site_submit_load PORT COUNT AT_ONCE [PER_CONNECTION (1..5)] [FIRST]
// FIRST: the first entry's number and address; runs against one site take ranges apart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screens/internet_code.h"

namespace {

// Worker threads in main claim batches of entries from a shared atomic counter, and each batch
// gets one connection bound to its own loopback source address. On that connection the requests go
// out one at a time: the next is sent only after the previous answer has been read in full. Each
// thread tallies statuses privately, with 0 standing for a failed connection, send or read, and
// merges its tally into the shared map when the counter runs past the count. The exit code is 0
// only if 201 was the sole status seen.
int connectFrom(int source, int port) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0) return -1;
    const int on = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((127u << 24) | (4u << 16) | std::uint32_t(1 + source));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(connection, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(connection, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

// One answer off the connection: its status, 0 when the connection failed.
int readAnswer(int connection, std::string& pending) {
    for (;;) {
        const std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            // A Content-Length found after the blank line belongs to a body or a later answer, so
            // it counts as no body here. The 16 below is the length of the searched text.
            const std::size_t length = pending.find("Content-Length: ");
            const std::size_t body = length == std::string::npos || length > end
                                         ? 0
                                         : std::strtoul(pending.c_str() + length + 16, nullptr, 10);
            if (pending.size() >= end + 4 + body) {
                // The status digits follow the nine characters of "HTTP/1.1 ".
                const int status = std::atoi(pending.c_str() + 9);
                pending.erase(0, end + 4 + body);
                return status;
            }
        }
        char buffer[8192];
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return 0;
        pending.append(buffer, std::size_t(got));
    }
}

// Scores run from 1 to 45000 and then repeat: entry 45000 has score 1 again, but its name L45000
// still differs from L0. The last request of a batch asks the server to close the connection.
std::string submission(int entry, bool last) {
    const int score = 1 + entry % 45000;
    const std::string body = "name=L" + std::to_string(entry) + "&score=" + std::to_string(score) +
                             "&code=" + std::to_string(internetCodeWith(score, entry % InternetCodeAddendCount));
    return "POST /scores HTTP/1.1\r\nHost: load\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           std::string(last ? "Connection: close\r\n" : "") + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: site_submit_load PORT COUNT AT_ONCE [PER_CONNECTION (1..5)] [FIRST]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const int atOnce = std::atoi(argv[3]);
    const int perConnection = argc > 4 ? std::atoi(argv[4]) : 1;
    const int first = argc > 5 ? std::atoi(argv[5]) : 0;
    if (port <= 0 || count <= 0 || atOnce <= 0 || perConnection < 1 || perConnection > 5) {
        std::fprintf(stderr, "site_submit_load: bad arguments\n");
        return 2;
    }
    std::atomic<int> next{0};
    std::mutex mutex;
    std::map<int, int> statuses;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> senders;
    for (int t = 0; t < atOnce; ++t) {
        senders.emplace_back([&] {
            std::map<int, int> seen;
            // With COUNT 10 and 3 per connection the batches start at 0, 3, 6 and 9, use sources 0
            // to 3 past FIRST, and the last one holds a single entry.
            for (int batch = next.fetch_add(perConnection); batch < count; batch = next.fetch_add(perConnection)) {
                const int connection = connectFrom(first + batch / perConnection, port);
                if (connection < 0) {
                    // A failed connection counts once, however many entries its batch held.
                    ++seen[0];
                    continue;
                }
                std::string pending;
                const int end = std::min(count, batch + perConnection);
                for (int entry = batch; entry < end; ++entry) {
                    const std::string request = submission(first + entry, entry + 1 == end);
                    // MSG_NOSIGNAL turns a write to a closed connection into an error return;
                    // without it SIGPIPE would end the whole process. The rest of the batch is
                    // then dropped uncounted.
                    if (send(connection, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
                        ++seen[0];
                        break;
                    }
                    ++seen[readAnswer(connection, pending)];
                }
                close(connection);
            }
            // Taken once per thread, after its last batch, so the lock doesn't slow the sending.
            std::lock_guard lock(mutex);
            for (const auto& [status, n] : seen) statuses[status] += n;
        });
    }
    for (std::thread& sender : senders) sender.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d submissions, %d at once, %d per connection: %.2f s, %.0f a second; answers:", count, atOnce,
                perConnection, seconds, count / seconds);
    for (const auto& [status, n] : statuses) std::printf(" %d x %d", n, status);
    std::printf("\n");
    return statuses.size() == 1 && statuses.count(201) ? 0 : 1;
}
