#include "platform/platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/platform_generation.h"

namespace quorvel {
namespace {

std::atomic<const Platform*> g_platform{nullptr};
std::atomic<uint64_t> g_generation{0};

}  // namespace

const Platform& Sys() {
  const Platform* platform = g_platform.load();
  if (platform == nullptr) {
    std::fputs("quorvel: no platform installed\n", stderr);
    std::abort();
  }
  return *platform;
}

void InstallPlatform(const Platform* platform) {
  g_platform.store(platform);
  g_generation.fetch_add(1);
}

uint64_t PlatformGeneration() { return g_generation.load(); }

ScopedPlatform::ScopedPlatform(const Platform& platform) : previous_(g_platform.load()) {
  InstallPlatform(&platform);
}

ScopedPlatform::~ScopedPlatform() { InstallPlatform(previous_); }

}  // namespace quorvel
