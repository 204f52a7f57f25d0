// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/manual_page.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace test_support {

std::set<std::string> usageOptions(const std::string& usage) {
    std::set<std::string> names;
    std::istringstream lines(usage);
    const std::regex entry(R"(^  (--[a-z-]+))");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, entry)) names.insert(match[1]);
    return names;
}

std::set<std::string> manualPageOptions(const std::filesystem::path& page) {
    std::set<std::string> names;
    std::ifstream lines(page);
    const std::regex entry(R"(^\.B[IR]? ((\\-)+[a-z]+(\\-[a-z]+)*))");
    const std::regex escapedHyphen(R"(\\-)");
    bool inOptions = false;
    bool afterTag = false;
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (inOptions && afterTag && std::regex_search(line, match, entry))
            names.insert(std::regex_replace(match[1].str(), escapedHyphen, "-"));
        afterTag = line == ".TP";
    }
    return names;
}

}  // namespace test_support
