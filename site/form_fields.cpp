// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/form_fields.h"

namespace site {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in one pass, so decoded bytes are not decoded again: "%252B" gives "%2B". A broken
// escape refuses the whole part.
std::optional<std::string> decodePart(std::string_view part) {
    std::string decoded;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Both digits must be there: "%4" has size 2 and is refused, while "%41" has size 3
            // and gives 4 * 16 + 1 = 65, an "A".
            if (i + 2 >= part.size()) return std::nullopt;
            const int high = hexValue(part[i + 1]);
            const int low = hexValue(part[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            decoded += char(high * 16 + low);
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

}  // namespace

// Splits at "&" and "=" before decoding, so an escaped "%26" or "%3D" stays part of the text. One
// bad part or a repeated name refuses the whole body; an empty body gives an empty map.
std::optional<std::map<std::string, std::string>> decodeFormFields(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        // npos + 1 would wrap to 0 and keep the same body forever, so the last pair empties it
        // instead.
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const auto name = decodePart(pair.substr(0, equals));
        // Only the first "=" divides: "a=b=c" gives the value "b=c", and a pair without one gives
        // an empty value.
        const auto value = decodePart(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        if (!fields.emplace(*name, *value).second) return std::nullopt;
    }
    return fields;
}

}  // namespace site
