#include "engine/snapshot.h"

#include "log/log.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"SnapshotDesktop";
constexpr wchar_t kFallbackWindowsFolder[] = L"C:\\Windows";

const wchar_t* FailureText(CaptureStep step) {
  switch (step) {
    case CaptureStep::kDesktopWindow:
      return L"GetDesktopWindow failed!";
    case CaptureStep::kWindowRect:
      return L"GetWindowRect failed!";
    case CaptureStep::kStartGdiplus:
      return L"GdiplusStartup failed!";
    case CaptureStep::kScreenContext:
      return L"GetWindowDC failed!";
    case CaptureStep::kCaptureContext:
      return L"GetWindowDC failed (hCapDC)!";
    case CaptureStep::kEncoder:
      return L"GetEncoderClsid failed!";
    case CaptureStep::kCopy:
      return L"BitBlt failed!";
    case CaptureStep::kSave:
    case CaptureStep::kNone:
      break;
  }
  return L"pBitmap->Save failed!";
}

std::wstring WindowsFolderOrFallback() {
  std::wstring folder = Sys().system->WindowsFolder();
  if (folder.empty()) {
    DebugTrace(0, L"SHGetSpecialFolderPath (CSIDL_WINDOWS) failed", kSource, false);
    folder = kFallbackWindowsFolder;
  }
  return folder;
}

}  // namespace

std::wstring SnapshotPath(const std::wstring& windowsFolder, int itemNo) {
  return FormatW(L"%ls\\MvCD_Item_%d.jpg", windowsFolder.c_str(), itemNo);
}

bool SnapshotDesktop(int itemNo) {
  const std::wstring path = SnapshotPath(WindowsFolderOrFallback(), itemNo);
  const CaptureResult result = Sys().screen->SaveDesktopJpeg(path, kSnapshotJpegQuality);
  if (result.Saved()) return true;
  DebugTrace(result.error, FailureText(result.failedStep), kSource, false);
  return false;
}

}  // namespace quorvel
