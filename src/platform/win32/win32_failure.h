// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set-up step of a Windows service that failed: one line to the debugger and to
// stderr, so a player's report can say which one.
#include <windows.h>

namespace platform {

void reportFailure(const char* what, HRESULT result);

}  // namespace platform
