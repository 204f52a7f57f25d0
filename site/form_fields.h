// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form body as browsers send it (application/x-www-form-urlencoded), decoded
// strictly: a broken escape refuses the whole body instead of guessing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace site {

// Each field name once; nullopt for a broken escape or a field given twice.
std::optional<std::map<std::string, std::string>> decodeFormFields(std::string_view body);

}  // namespace site
