// The peak memory of one piece of work: while counting, this process's own
// operator new adds the bytes of each block and operator delete takes them
// off again (blocks from before the start included), so the count is how much
// more the heap holds than at the start. Outside a count both only pass the
// call on, and the timed benchmarks pay nothing for it.
#pragma once

#include <cstddef>

namespace quorvel::bench {

void StartHeapCount();
// Stops counting; the highest count reached since the start, in bytes.
size_t StopHeapCount();

}  // namespace quorvel::bench
