#include "platform/services.h"

namespace platform {

namespace {
Services installed;
}

Services& services() { return installed; }

void install(const Services& backend) { installed = backend; }

}  // namespace platform
