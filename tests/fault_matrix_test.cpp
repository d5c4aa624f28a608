// The sample medium's whole installation, restarts included, with the k-th call
// of one port failing, for every port and every k the run makes: each run must
// end, keep every main-log line the log could still write, show DONE only for
// items installed (or verified) in that start or after their verified
// install's restart, and account for every ticked item. CI runs a deterministic stride of the matrix;
// QUORVEL_FAULT_STRIDE=1 (scripts/fault-matrix.sh) runs all of it, and
// QUORVEL_FAULT_SHARD=i/n only every n-th of the chosen cells from the i-th, so
// that n programs share the matrix on n cores.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

#include "simulation/fault_matrix.h"
#include "support/sample_medium.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::FaultPort;
using sim::FaultRun;
using sim::FaultScenario;

// Ends the test program when one run takes longer than a run can: a hang.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          while (!stopped_) {
            const auto started = started_;
            if (!cv_.wait_for(lock, limit, [&] { return stopped_ || started_ != started; })) {
              std::fprintf(stderr, "fault matrix: no end after %lld s: %s\n", static_cast<long long>(limit.count()),
                           current_.c_str());
              std::abort();
            }
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Starting(const std::string& what) {
    std::lock_guard lock(mutex_);
    current_ = what;
    ++started_;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::string current_;
  uint64_t started_ = 0;
  bool stopped_ = false;
  std::thread thread_;
};

uint64_t Stride() {
  const char* text = std::getenv("QUORVEL_FAULT_STRIDE");
  const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  return value > 0 ? static_cast<uint64_t>(value) : 97;
}

struct Shard {
  uint64_t index = 0;
  uint64_t count = 1;
};

// "i/n" with i < n; no value: the whole matrix. Anything else is refused, so
// that a mistyped share does not pass for the whole matrix or for none of it.
std::optional<Shard> ShardFromEnvironment() {
  const char* text = std::getenv("QUORVEL_FAULT_SHARD");
  if (text == nullptr || *text == '\0') return Shard{};
  char* end = nullptr;
  const unsigned long long index = std::strtoull(text, &end, 10);
  if (end == text || *end != '/') return std::nullopt;
  const char* countText = end + 1;
  const unsigned long long count = std::strtoull(countText, &end, 10);
  if (end == countText || *end != '\0' || count == 0 || index >= count) return std::nullopt;
  return Shard{index, count};
}

FaultScenario Scenario(const char* profile) {
  FaultScenario scenario;
  scenario.medium = testing::SampleMediumFolder();
  scenario.profile = testing::DocumentedProfile(profile);
  scenario.root = std::filesystem::temp_directory_path() /
                  ("quorvel-faults-" + std::to_string(getpid()) + "-" + std::string(profile));
  scenario.options.maxRestarts = 12;
  return scenario;
}

// Every k of every port (or every stride-th, from 1, and the last), each run
// checked; prints the size of the matrix and what failed.
void RunMatrix(const char* profile) {
  const FaultScenario scenario = Scenario(profile);
  const FaultRun clean = sim::RunWithFailingCall(scenario, std::nullopt, 0);
  ASSERT_TRUE(clean.problems.empty()) << ToUtf8(sim::DescribeFaultRun(clean));
  ASSERT_FALSE(clean.items.empty());
  const uint64_t stride = Stride();
  const std::optional<Shard> shard = ShardFromEnvironment();
  ASSERT_TRUE(shard.has_value()) << "QUORVEL_FAULT_SHARD must read i/n with i < n";
  Watchdog watchdog(std::chrono::seconds(120));
  uint64_t chosen = 0;
  uint64_t runs = 0;
  uint64_t total = 0;
  std::vector<std::wstring> failures;
  for (FaultPort port : sim::kFaultPorts) {
    const uint64_t calls = clean.calls.at(port);
    total += calls;
    for (uint64_t k = 1; k <= calls; ++k) {
      if ((k - 1) % stride != 0 && k != calls) continue;
      if (chosen++ % shard->count != shard->index) continue;
      const std::wstring cell = FormatW(L"%hs %ls #%llu", profile, sim::FaultPortName(port),
                                        static_cast<unsigned long long>(k));
      watchdog.Starting(ToUtf8(cell));
      const FaultRun run = sim::RunWithFailingCall(scenario, port, k);
      ++runs;
      if (!run.failed) failures.push_back(cell + L": the call to fail was never made");
      if (!run.problems.empty()) failures.push_back(sim::DescribeFaultRun(run));
    }
    std::printf("%s: %s %llu calls\n", profile, ToUtf8(sim::FaultPortName(port)).c_str(),
                static_cast<unsigned long long>(calls));
  }
  std::printf("%s: %llu runs of a matrix of %llu (stride %llu, share %llu/%llu), %zu with problems\n", profile,
              static_cast<unsigned long long>(runs), static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(stride), static_cast<unsigned long long>(shard->index),
              static_cast<unsigned long long>(shard->count), failures.size());
  for (const auto& failure : failures) ADD_FAILURE() << ToUtf8(failure);
  std::error_code ec;
  std::filesystem::remove_all(scenario.root, ec);
}

TEST(FaultMatrixTest, EveryFailingCallOfAWindows7InstallationIsHandled) { RunMatrix("m540-rehearsal-win7-x64.ini"); }

TEST(FaultMatrixTest, EveryFailingCallOfAWindowsXpInstallationIsHandled) { RunMatrix("m560-rehearsal-xp-x86.ini"); }

}  // namespace
}  // namespace quorvel
