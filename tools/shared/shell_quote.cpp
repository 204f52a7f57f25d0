// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/shell_quote.h"

// Closes and reopens the quotes around each apostrophe: it's becomes 'it'\''s', empty text ''.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}
