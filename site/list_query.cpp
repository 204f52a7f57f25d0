// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/list_query.h"

#include <charconv>

namespace site {

// Walks the query of a request target field by field and picks out the limit, passing over fields
// with other names.
std::optional<int> requestedListLength(std::string_view target, int byDefault) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return byDefault;
    std::string_view query = target.substr(question + 1);
    std::optional<int> length;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        constexpr std::string_view Name = "limit=";
        if (field.substr(0, Name.size()) != Name) continue;
        const std::string_view value = field.substr(Name.size());
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Five characters are enough for 10000, so 00050 reads as 50 but 000050 is refused. The
        // parse must also reach the end of the value, which refuses 12x, and a length already set
        // means the field came twice.
        if (length || value.empty() || value.size() > 5 || error != std::errc() || end != value.data() + value.size() ||
            number < 1 || number > LongestList)
            return std::nullopt;
        length = number;
    }
    return length.value_or(byDefault);
}

}  // namespace site
