// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_failure.h"

#include <cstdio>

namespace platform {

void reportFailure(const char* what, HRESULT result) {
    char line[200];
    std::snprintf(line, sizeof line, "knoddel: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(result));
    OutputDebugStringA(line);
    std::fputs(line, stderr);
    std::fflush(stderr);  // the runtime buffers stderr when it is a file or a pipe
}

}  // namespace platform
