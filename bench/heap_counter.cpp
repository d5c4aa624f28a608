/*
 * Replaces the global operator new and delete with versions that pass through to malloc and free
 * and, between StartHeapCount and StopHeapCount, keep a running byte total and its highest value.
 * The state is shared by the whole process, so counts cannot be nested.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace quorvel::bench {
namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_now{0};
std::atomic<int64_t> g_peak{0};

// The usable size may exceed the size asked for, but new and delete read the same figure, so a
// block cancels out.
int64_t BlockBytes(void* block) { return static_cast<int64_t>(malloc_usable_size(block)); }

void* Allocate(size_t size) {
  // malloc(0) may return null, which would be taken for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (g_counting.load(std::memory_order_relaxed)) {
    const int64_t now = g_now.fetch_add(BlockBytes(block)) + BlockBytes(block);
    int64_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
  }
  return block;
}

void Free(void* block) {
  if (block == nullptr) return;
  // The size has to be read before the block is freed. Freeing blocks older than the count can
  // take the total below zero, hence the signed type.
  if (g_counting.load(std::memory_order_relaxed)) g_now.fetch_sub(BlockBytes(block));
  std::free(block);
}

}  // namespace

void StartHeapCount() {
  g_now.store(0);
  g_peak.store(0);
  g_counting.store(true);
}

size_t StopHeapCount() {
  g_counting.store(false);
  return static_cast<size_t>(g_peak.load());
}

}  // namespace quorvel::bench

void* operator new(size_t size) { return quorvel::bench::Allocate(size); }
void* operator new[](size_t size) { return quorvel::bench::Allocate(size); }
void operator delete(void* block) noexcept { quorvel::bench::Free(block); }
void operator delete[](void* block) noexcept { quorvel::bench::Free(block); }
void operator delete(void* block, size_t) noexcept { quorvel::bench::Free(block); }
void operator delete[](void* block, size_t) noexcept { quorvel::bench::Free(block); }
