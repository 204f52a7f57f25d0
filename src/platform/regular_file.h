// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a file named by a player or a data tree: only a regular file of at most a
// given size is read, and opening it never waits (a FIFO or a device is refused,
// not opened for good).
#include <cstddef>
#include <string>

namespace platform {

enum class FileReading { Read, Missing, NotRegular, TooLarge, Unreadable };

// On Read, out holds the whole file; otherwise out is empty.
FileReading readRegularFile(const char* gamePath, std::string& out, std::size_t limit);

// What went wrong, in plain words ("is not a regular file"); empty for Read.
std::string describe(FileReading reading, std::size_t limit);

}  // namespace platform
