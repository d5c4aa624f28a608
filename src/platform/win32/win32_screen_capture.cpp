#include "platform/win32/win32_screen_capture.h"

// gdiplus.h needs the min/max macros that NOMINMAX turns off, and objidl.h.
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <vector>

namespace quorvel::win32 {
namespace {

namespace flat = Gdiplus::DllExports;

// Releases the device contexts and GDI objects of one capture in reverse order
// of acquisition, whichever step ends it.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(::GetWindowDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiplusSession() {
    if (status_ == Gdiplus::Ok) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  Gdiplus::Status Status() const { return status_; }

 private:
  ULONG_PTR token_ = 0;
  Gdiplus::Status status_ = Gdiplus::GenericError;
};

CaptureResult Failed(CaptureStep step, uint32_t error) { return CaptureResult{step, error}; }

// Copies the capture context into a new bitmap and saves it as a JPEG file.
CaptureResult CopyAndSave(HDC capture, int width, int height, const CLSID& encoder, const std::wstring& path,
                          uint32_t quality) {
  HDC memory = ::CreateCompatibleDC(capture);
  if (memory == nullptr) return Failed(CaptureStep::kCopy, ::GetLastError());
  HBITMAP bitmap = ::CreateCompatibleBitmap(capture, width, height);
  if (bitmap == nullptr) {
    const DWORD error = ::GetLastError();
    ::DeleteDC(memory);
    return Failed(CaptureStep::kCopy, error);
  }
  HGDIOBJ previous = ::SelectObject(memory, bitmap);
  // CAPTUREBLT takes layered windows (an installer's splash, say) along.
  const BOOL copied = ::BitBlt(memory, 0, 0, width, height, capture, 0, 0, SRCCOPY | CAPTUREBLT);
  const DWORD copyError = copied ? 0 : ::GetLastError();
  // GDI+ reads the bitmap only once it is out of every device context.
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  CaptureResult result;
  if (!copied) {
    result = Failed(CaptureStep::kCopy, copyError);
  } else {
    Gdiplus::GpBitmap* image = nullptr;
    Gdiplus::Status status = flat::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image);
    if (status == Gdiplus::Ok) {
      ULONG qualityValue = quality;
      Gdiplus::EncoderParameters parameters{};
      parameters.Count = 1;
      parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
      parameters.Parameter[0].NumberOfValues = 1;
      parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
      parameters.Parameter[0].Value = &qualityValue;
      status = flat::GdipSaveImageToFile(image, path.c_str(), &encoder, &parameters);
      flat::GdipDisposeImage(image);
    }
    if (status != Gdiplus::Ok) result = Failed(CaptureStep::kSave, static_cast<uint32_t>(status));
  }
  ::DeleteObject(bitmap);
  return result;
}

}  // namespace

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid) {
  UINT count = 0;
  UINT size = 0;
  if (flat::GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
  // The list holds the codec records followed by the texts they point to, so
  // it is fetched into one block of the reported size.
  std::vector<unsigned char> block(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
  if (flat::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType != nullptr && wcscmp(codecs[i].MimeType, mimeType) == 0) {
      *clsid = codecs[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

CaptureResult Win32ScreenCapture::SaveDesktopJpeg(const std::wstring& path, uint32_t quality) {
  HWND desktop = ::GetDesktopWindow();
  if (desktop == nullptr) return Failed(CaptureStep::kDesktopWindow, ::GetLastError());
  RECT rect{};
  if (!::GetWindowRect(desktop, &rect)) return Failed(CaptureStep::kWindowRect, ::GetLastError());
  const GdiplusSession gdiplus;
  if (gdiplus.Status() != Gdiplus::Ok) {
    return Failed(CaptureStep::kStartGdiplus, static_cast<uint32_t>(gdiplus.Status()));
  }
  const WindowDc screen(nullptr);
  if (screen.Get() == nullptr) return Failed(CaptureStep::kScreenContext, ::GetLastError());
  const WindowDc capture(desktop);
  if (capture.Get() == nullptr) return Failed(CaptureStep::kCaptureContext, ::GetLastError());
  CLSID encoder{};
  if (GetEncoderClsid(L"image/jpeg", &encoder) < 0) return Failed(CaptureStep::kEncoder, Gdiplus::UnknownImageFormat);
  return CopyAndSave(capture.Get(), rect.right - rect.left, rect.bottom - rect.top, encoder, path, quality);
}

}  // namespace quorvel::win32
