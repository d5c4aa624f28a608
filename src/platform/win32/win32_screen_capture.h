// The desktop captured with GDI and saved as a JPEG file with GDI+.
#pragma once

#include <windows.h>

#include "platform/screen_capture.h"

namespace quorvel::win32 {

class Win32ScreenCapture final : public ScreenCapture {
 public:
  CaptureResult SaveDesktopJpeg(const std::wstring& path, uint32_t quality) override;
};

// The class identifier of the installed image encoder whose MIME type is
// exactly mimeType, and its index in GDI+'s list of encoders; -1 when there is
// none (or the list cannot be had). GDI+ must be started.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);

}  // namespace quorvel::win32
