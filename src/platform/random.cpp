#include "platform/random.h"

#include <cstdint>

namespace platform {

namespace {
std::uint32_t state = 1;
}

void srand(unsigned seed) { state = seed; }

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & RandMax);
}

}  // namespace platform
