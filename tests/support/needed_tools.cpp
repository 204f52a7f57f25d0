// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/needed_tools.h"

#include <cstdlib>
#include <cstring>

#include "shared/shell_quote.h"

namespace testing_support {

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

bool haveProgram(const std::string& name) {
    return std::system(("command -v " + shellQuote(name) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace testing_support
