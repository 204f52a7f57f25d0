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

HttpReply get(int port, const std::string& path, const std::string& source = "127.0.0.1");
// POST /scores with a form body, as a browser sends it.
HttpReply postForm(int port, const std::string& body, const std::string& source = "127.0.0.1");

// The form body for three fields, each percent-encoded.
std::string formBody(const std::string& name, const std::string& score, const std::string& code);

}  // namespace site_tests
