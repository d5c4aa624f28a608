// The built medium's skin pictures as the window loads them: every picture of
// both folders opens with LoadImageW from its file and with GDI+, in the size
// its file states.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>

#include <algorithm>
#include <cwchar>
#include <string>
namespace Gdiplus {  // GDI+'s headers use min and max unqualified
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "wine_support.h"

namespace quorvel::winetest {
namespace {

class SkinPicturesUnderWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

TEST_F(SkinPicturesUnderWineTest, EveryPictureLoadsFromItsFileWithGdiAndGdiPlusAtTheSameSize) {
  for (const wchar_t* folder : {L"Lib\\Image\\", L"Lib\\HighImage\\"}) {
    const std::wstring root = BuiltMedium() + folder;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW((root + L"*.bmp").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no pictures in the built medium's " << folder;
    int pictures = 0;
    do {
      const std::wstring path = root + found.cFileName;
      const std::string what(path.begin(), path.end());
      ++pictures;
      HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
      ASSERT_NE(bitmap, nullptr) << what;
      BITMAP info{};
      ASSERT_EQ(::GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info)) << what;
      ::DeleteObject(bitmap);
      Gdiplus::Bitmap picture(path.c_str());
      ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok) << what;
      EXPECT_EQ(picture.GetWidth(), static_cast<UINT>(info.bmWidth)) << what;
      EXPECT_EQ(picture.GetHeight(), static_cast<UINT>(info.bmHeight)) << what;
      EXPECT_GT(info.bmWidth, 0) << what;
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    EXPECT_EQ(pictures, 41) << "the window's pictures in " << std::string(folder, folder + wcslen(folder));
  }
}

}  // namespace
}  // namespace quorvel::winetest
