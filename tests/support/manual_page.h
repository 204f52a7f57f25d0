// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options a program's usage text and its manual page describe, to hold the one to
// the other.
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

// The options that start a line of the usage text ("  --name ...").
std::set<std::string> usageOptions(const std::string& usage);

// The options the manual page (roff source) describes: the first word of each entry under
// OPTIONS, written with escaped hyphens (.BI \-\-run\-ms " N"). Empty when it cannot be read.
std::set<std::string> manualPageOptions(const std::filesystem::path& page);

}  // namespace test_support
