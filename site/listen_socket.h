// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The site's listening socket, made by the site itself so that a port in use is
// a clear error: SO_REUSEADDR lets a restart take the port back at once, and no
// SO_REUSEPORT, so a second copy cannot silently share it.
#include <string>

namespace site {

struct ListenSocket {
    int descriptor = -1;
    int port = 0;     // the chosen one for port 0
    bool ipv6 = false;
};

// A listening TCP socket on host:port; descriptor -1 and the system's reason in error.
ListenSocket openListenSocket(const std::string& host, int port, std::string& error);

// Lifts the soft limit of open files to the hard one, which is what thousands of
// connections need; the limit that holds afterwards.
unsigned raiseOpenFileLimit();

}  // namespace site
