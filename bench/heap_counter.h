// The bytes this process holds on the heap, counted by its own operator new
// and delete, with the highest count since the last reset: the peak memory of
// one piece of work, whatever ran before it.
#pragma once

#include <cstddef>

namespace quorvel::bench {

size_t HeapBytesNow();
// Makes the current count the peak, so that HeapPeakBytes reports the highest
// count from now on.
void ResetHeapPeak();
size_t HeapPeakBytes();

}  // namespace quorvel::bench
