// The desktop snapshot under a virtual X display: a JPEG file of the screen's
// size that GDI+ decodes again.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>


#include "platform/win32/win32_screen_capture.h"
#include "port_test_support.h"

namespace quorvel::wine_tests {
namespace {

namespace flat = Gdiplus::DllExports;

class GdiplusUp {
 public:
  GdiplusUp() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusUp() {
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusUp(const GdiplusUp&) = delete;
  GdiplusUp& operator=(const GdiplusUp&) = delete;
  bool Started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

TEST(Win32ScreenCaptureTest, GetEncoderClsidFindsJpegByItsExactMimeType) {
  const GdiplusUp gdiplus;
  ASSERT_TRUE(gdiplus.Started());
  CLSID clsid{};
  EXPECT_GE(win32::GetEncoderClsid(L"image/jpeg", &clsid), 0);
  // The JPEG encoder's class identifier: {557CF401-1A04-11D3-9A73-0000F81EF32E}.
  EXPECT_EQ(clsid.Data1, 0x557CF401u);
  EXPECT_EQ(win32::GetEncoderClsid(L"image/JPEG", &clsid), -1);
  EXPECT_EQ(win32::GetEncoderClsid(L"image/x-none", &clsid), -1);
}

TEST(Win32ScreenCaptureTest, TheDesktopIsSavedAsAJpegOfTheScreensSizeThatDecodes) {
  QUORVEL_NEEDS_DISPLAY("a screen capture");
  const TempFile picture(L".jpg");
  // An earlier picture of the same item is replaced.
  ASSERT_TRUE(::CloseHandle(::CreateFileW(picture.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)));
  win32::Win32ScreenCapture capture;
  const CaptureResult result = capture.SaveDesktopJpeg(picture.Path(), kSnapshotJpegQuality);
  ASSERT_TRUE(result.Saved()) << "failed at step " << static_cast<int>(result.failedStep) << ", error "
                              << result.error;

  const std::string bytes = ReadFileBytes(picture.Path());
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");                // start of image
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");    // end of image
  // The quality is not checked: Wine's GDI+ ignores the encoder parameters
  // and writes the tables of quality 75 whatever is asked.

  const GdiplusUp gdiplus;
  ASSERT_TRUE(gdiplus.Started());
  Gdiplus::GpImage* image = nullptr;
  ASSERT_EQ(flat::GdipLoadImageFromFile(picture.Path().c_str(), &image), Gdiplus::Ok);
  UINT width = 0;
  UINT height = 0;
  GUID format{};
  flat::GdipGetImageWidth(image, &width);
  flat::GdipGetImageHeight(image, &height);
  flat::GdipGetImageRawFormat(image, &format);
  flat::GdipDisposeImage(image);
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  EXPECT_EQ(width, static_cast<UINT>(desktop.right - desktop.left));
  EXPECT_EQ(height, static_cast<UINT>(desktop.bottom - desktop.top));
  EXPECT_TRUE(::IsEqualGUID(format, Gdiplus::ImageFormatJPEG));
}

}  // namespace
}  // namespace quorvel::wine_tests
