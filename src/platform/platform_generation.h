#pragma once

#include <cstdint>

namespace quorvel {

// Changes whenever another platform is installed; caches of facts read through
// the ports keep the generation they were filled in and start over when it moves.
uint64_t PlatformGeneration();

}  // namespace quorvel
