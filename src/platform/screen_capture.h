// A picture of the whole desktop saved as a JPEG file, for a support engineer
// to see what an installer had on the screen when it failed.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// The step that ended a capture; kNone when the file was saved.
enum class CaptureStep {
  kNone,
  kDesktopWindow,  // the desktop window could not be had
  kWindowRect,     // nor its rectangle
  kStartGdiplus,   // the image library did not start
  kScreenContext,  // the device context of the whole screen
  kCaptureContext, // the device context of the desktop window
  kEncoder,        // no JPEG encoder installed
  kCopy,           // the copy of the screen into a bitmap
  kSave,           // encoding or writing the file
};

struct CaptureResult {
  CaptureStep failedStep = CaptureStep::kNone;
  // The system's error code of the failed step; for kStartGdiplus, kEncoder
  // and kSave the image library's status code instead.
  uint32_t error = 0;
  bool Saved() const { return failedStep == CaptureStep::kNone; }
};

inline constexpr uint32_t kSnapshotJpegQuality = 50;

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Captures the desktop window's area, layered windows included, and saves it
  // as a JPEG file of the given quality (0 to 100) at path, replacing a file
  // that is there.
  virtual CaptureResult SaveDesktopJpeg(const std::wstring& path, uint32_t quality) = 0;
};

}  // namespace quorvel
