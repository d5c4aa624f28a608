#include "platform/sim/sim_system_actions.h"

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr uint32_t kErrorResourceTypeNotFound = 1813;
constexpr uint32_t kErrorResourceNameNotFound = 1814;

}  // namespace

RestartAttempt SimShutdown::RestartWithPrivilege() {
  std::lock_guard lock(mutex_);
  ++requests_;
  return answer_;
}

int SimShutdown::RestartRequests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void SimShutdown::SetAnswer(const RestartAttempt& answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

bool SimResources::Read(const std::wstring& type, uint16_t id, std::string* bytes) {
  std::lock_guard lock(mutex_);
  const std::wstring upperType = ToUpper(type);
  const auto found = resources_.find({upperType, id});
  if (found != resources_.end()) {
    *bytes = found->second;
    return true;
  }
  const auto sameType = resources_.lower_bound({upperType, 0});
  const bool typeKnown = sameType != resources_.end() && sameType->first.first == upperType;
  errors_.SetLastError(typeKnown ? kErrorResourceNameNotFound : kErrorResourceTypeNotFound);
  return false;
}

void SimResources::Set(const std::wstring& type, uint16_t id, std::string bytes) {
  std::lock_guard lock(mutex_);
  resources_[{ToUpper(type), id}] = std::move(bytes);
}

std::string SimScreenCapture::MarkerBytes(uint32_t quality) {
  const std::string comment = "quorvel-sim desktop snapshot, quality " + std::to_string(quality);
  const size_t length = comment.size() + 2;  // the length field counts itself
  std::string bytes = "\xFF\xD8\xFF\xFE";
  bytes.push_back(static_cast<char>((length >> 8) & 0xFF));
  bytes.push_back(static_cast<char>(length & 0xFF));
  return bytes + comment + "\xFF\xD9";
}

CaptureResult SimScreenCapture::SaveDesktopJpeg(const std::wstring& path, uint32_t quality) {
  std::lock_guard lock(mutex_);
  captures_.push_back(Capture{path, quality});
  if (failure_) return *failure_;
  // An earlier picture is replaced, as saving over a file does.
  if (!files_.ReplaceFile(path, MarkerBytes(quality))) {
    // GDI+ reports a file it cannot write as Win32Error (7); the thread's last
    // error, left by the file operation, says why.
    return CaptureResult{CaptureStep::kSave, 7};
  }
  return CaptureResult{};
}

std::vector<SimScreenCapture::Capture> SimScreenCapture::Captures() const {
  std::lock_guard lock(mutex_);
  return captures_;
}

void SimScreenCapture::FailAt(std::optional<CaptureResult> failure) {
  std::lock_guard lock(mutex_);
  failure_ = failure;
}

}  // namespace quorvel::sim
