// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clients that begin a request and never finish it, a byte now and then: each holds
// one of the site's connections for as long as it keeps trickling.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace site_tests {

class SlowClients {
public:
    // count connections to port, perAddress from each loopback address, the first
    // from firstAddress (127.0.0.2 is 0x7F000002) and upward.
    SlowClients(int port, int count, int perAddress, std::uint32_t firstAddress = 0x7F000002);
    ~SlowClients();
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    int connected() const { return int(sockets_.size()); }
    // Of the connected ones, those the site has neither closed nor answered.
    int stillOpen() const;
    // The addresses the clients come from, as text.
    static std::string addressText(std::uint32_t address);

private:
    std::vector<int> sockets_;
    std::atomic<bool> trickling_{true};
    std::thread trickler_;
};

// Lifts this process's limit of open files to the hard limit: a test that opens a
// thousand connections needs more than a shell's usual 1024.
void allowManyOpenFiles();

}  // namespace site_tests
