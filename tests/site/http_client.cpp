// SPDX-License-Identifier: GPL-3.0-or-later
#include "http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace site_tests {

namespace {

constexpr int TimeoutSeconds = 10;

sockaddr_in loopbackAddress(const std::string& address, int port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr);
    return socketAddress;
}

// 100 Continue and its kind: headers only, the real answer follows.
bool isInterim(const std::string& answer) { return answer.rfind("HTTP/1.1 1", 0) == 0; }

// True once the headers and as many body bytes as they announce have come.
bool complete(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (headersEnd == std::string::npos) return false;
    if (isInterim(answer)) return true;
    std::string headers = answer.substr(0, headersEnd);
    std::transform(headers.begin(), headers.end(), headers.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::size_t length = headers.find("\r\ncontent-length:");
    if (length == std::string::npos) return false;
    return answer.size() - headersEnd - 4 >= std::strtoull(headers.c_str() + length + 17, nullptr, 10);
}

HttpReply parseReply(const std::string& answer) {
    HttpReply reply;
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.", 0) != 0 || headersEnd == std::string::npos) return reply;
    reply.status = std::atoi(answer.c_str() + answer.find(' ') + 1);
    reply.headers = answer.substr(0, headersEnd);
    reply.body = answer.substr(headersEnd + 4);
    return reply;
}

std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            encoded += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

// A connection from source to the site, with the timeouts set; -1 when it failed.
int connectFrom(const std::string& source, int port) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0) return -1;
    const timeval timeout{TimeoutSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const sockaddr_in from = loopbackAddress(source, 0);
    const sockaddr_in to = loopbackAddress("127.0.0.1", port);
    if (bind(connection, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        connect(connection, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

void sendAll(int connection, const std::string& raw) {
    std::size_t sent = 0;
    while (sent < raw.size()) {
        const ssize_t n = send(connection, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may refuse a long body before it has all of it
        sent += std::size_t(n);
    }
}

// Reads into answer until it holds a whole answer or the line ends.
void readAnswer(int connection, std::string& answer) {
    char buffer[16384];
    while (!complete(answer)) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, std::size_t(n));
    }
}

std::size_t answerLength(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (isInterim(answer)) return headersEnd + 4;
    std::string headers = answer.substr(0, headersEnd);
    std::transform(headers.begin(), headers.end(), headers.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::size_t length = headers.find("\r\ncontent-length:");
    return headersEnd + 4 + std::strtoull(headers.c_str() + length + 17, nullptr, 10);
}

}  // namespace

HttpReply sendRaw(int port, const std::string& raw, const std::string& source) {
    const int connection = connectFrom(source, port);
    if (connection < 0) return {};
    sendAll(connection, raw);
    // Read to the end of the answer: a server may keep the line open after it.
    std::string answer;
    readAnswer(connection, answer);
    close(connection);
    return parseReply(answer);
}

std::string sendRawReadAll(int port, const std::string& raw, const std::string& source) {
    const int connection = connectFrom(source, port);
    if (connection < 0) return {};
    sendAll(connection, raw);
    std::string answers;
    char buffer[16384];
    for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0;) answers.append(buffer, std::size_t(n));
    close(connection);
    return answers;
}

KeptConnection::KeptConnection(int port) : socket_(connectFrom("127.0.0.1", port)) {}

KeptConnection::~KeptConnection() {
    if (socket_ >= 0) close(socket_);
}

HttpReply KeptConnection::exchange(const std::string& raw) {
    if (socket_ < 0) return {};
    sendAll(socket_, raw);
    std::string answer = std::move(pending_);
    pending_.clear();
    readAnswer(socket_, answer);
    if (!complete(answer)) return {};
    const std::size_t length = answerLength(answer);
    pending_ = answer.substr(length);
    return parseReply(answer.substr(0, length));
}


HttpReply get(int port, const std::string& path, const std::string& source) {
    return sendRaw(port, "GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", source);
}

HttpReply postForm(int port, const std::string& body, const std::string& source) {
    return sendRaw(port,
                   "POST /scores HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body,
                   source);
}

std::string formBody(const std::string& name, const std::string& score, const std::string& code) {
    return "name=" + percentEncoded(name) + "&score=" + percentEncoded(score) + "&code=" + percentEncoded(code);
}

}  // namespace site_tests
