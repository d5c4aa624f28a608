#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorvel::bench {
namespace {

std::atomic<size_t> g_now{0};
std::atomic<size_t> g_peak{0};

void* Counted(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const size_t now = g_now.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Uncounted(void* block) {
  if (block == nullptr) return;
  g_now.fetch_sub(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

size_t HeapBytesNow() { return g_now.load(); }
void ResetHeapPeak() { g_peak.store(g_now.load()); }
size_t HeapPeakBytes() { return g_peak.load(); }

}  // namespace quorvel::bench

void* operator new(size_t size) { return quorvel::bench::Counted(size); }
void* operator new[](size_t size) { return quorvel::bench::Counted(size); }
void operator delete(void* block) noexcept { quorvel::bench::Uncounted(block); }
void operator delete[](void* block) noexcept { quorvel::bench::Uncounted(block); }
void operator delete(void* block, size_t) noexcept { quorvel::bench::Uncounted(block); }
void operator delete[](void* block, size_t) noexcept { quorvel::bench::Uncounted(block); }
