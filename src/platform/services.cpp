// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services.h"

namespace platform {

namespace {
// A thread that has not called install() yet sees null for every service.
thread_local Services installed;
}

Services& services() { return installed; }

void install(const Services& backend) { installed = backend; }

}  // namespace platform
