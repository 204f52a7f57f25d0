// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

namespace platform {

// Words the outcome of a read as a phrase without a subject; only TooLarge uses limit.
std::string describe(FileReading reading, std::size_t limit) {
    switch (reading) {
        case FileReading::Read: return {};
        case FileReading::Missing: return "does not exist";
        case FileReading::NotRegular: return "is not a regular file";
        case FileReading::TooLarge: return "is larger than " + std::to_string(limit) + " bytes";
        case FileReading::Unreadable: return "cannot be read";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace platform
