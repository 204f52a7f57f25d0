// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain HTTP/1.1 client for the site's tests: raw requests, so broken ones can be
// sent too, from any loopback source address (each its own client to the site).
#include <string>

namespace site_tests {

struct HttpReply {
    int status = 0;  // 0: no answer
    std::string headers;
    std::string body;
    bool has(const std::string& text) const { return body.find(text) != std::string::npos; }
};

// Sends raw as it is to 127.0.0.1:port from source (an address in 127.0.0.0/8) and
// reads the answer until the server closes; gives up after a few seconds.
HttpReply sendRaw(int port, const std::string& raw, const std::string& source = "127.0.0.1");

// Sends raw and reads all the site sends until it closes the connection: for
// several requests in one go.
std::string sendRawReadAll(int port, const std::string& raw, const std::string& source = "127.0.0.1");

// One connection kept open for request after request, as a browser keeps it.
class KeptConnection {
public:
    explicit KeptConnection(int port);
    ~KeptConnection();
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    // Sends raw and reads one answer; status 0 when none came.
    HttpReply exchange(const std::string& raw);

private:
    int socket_ = -1;
    std::string pending_;  // what came after the last answer
};

HttpReply get(int port, const std::string& path, const std::string& source = "127.0.0.1");
// POST /scores with a form body, as a browser sends it.
HttpReply postForm(int port, const std::string& body, const std::string& source = "127.0.0.1");

// The form body for three fields, each percent-encoded.
std::string formBody(const std::string& name, const std::string& score, const std::string& code);

}  // namespace site_tests
