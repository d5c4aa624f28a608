// The simulated machine's restart, embedded resources and desktop snapshot:
// each records what it was asked and answers as a test sets it up.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/sim/sim_file_system.h"
#include "platform/resources.h"
#include "platform/screen_capture.h"
#include "platform/shutdown.h"
#include "platform/system_errors.h"

namespace quorvel::sim {

// Records restart requests. Nothing restarts here: bringing the program back
// after a restart is the machine's business, not the call's.
class SimShutdown final : public Shutdown {
 public:
  RestartAttempt RestartWithPrivilege() override;
  int RestartRequests() const;

  // What the next requests answer; by default the privilege is held and the
  // restart accepted.
  void SetAnswer(const RestartAttempt& answer);

 private:
  mutable std::mutex mutex_;
  RestartAttempt answer_{0, 0, true, 0};
  int requests_ = 0;
};

// The program file's resources as a map from (type, id) to bytes; type names
// are found without regard to case, as Windows finds them.
class SimResources final : public Resources {
 public:
  explicit SimResources(SystemErrors& errors) : errors_(errors) {}
  bool Read(const std::wstring& type, uint16_t id, std::string* bytes) override;
  void Set(const std::wstring& type, uint16_t id, std::string bytes);

 private:
  SystemErrors& errors_;
  mutable std::mutex mutex_;
  std::map<std::pair<std::wstring, uint16_t>, std::string> resources_;
};

// Writes a small marker file in place of a picture: the two JPEG markers that
// open and close an image around a comment naming the quality.
class SimScreenCapture final : public ScreenCapture {
 public:
  explicit SimScreenCapture(SimFileSystem& files) : files_(files) {}
  CaptureResult SaveDesktopJpeg(const std::wstring& path, uint32_t quality) override;

  struct Capture {
    std::wstring path;
    uint32_t quality;
  };
  std::vector<Capture> Captures() const;
  // Makes every later capture fail at the step with the error code; nullopt
  // lets them succeed again.
  void FailAt(std::optional<CaptureResult> failure);

  static std::string MarkerBytes(uint32_t quality);

 private:
  SimFileSystem& files_;
  mutable std::mutex mutex_;
  std::vector<Capture> captures_;
  std::optional<CaptureResult> failure_;
};

}  // namespace quorvel::sim
