/*
 * Gives tests a bitmap in memory that GDI draws into and the test reads back. The constructor
 * selects the bitmap into its own device context and paints it one colour; drawing code then works
 * through that context, and Pixel takes colours straight from the bitmap's memory. Counting,
 * column search and comparison all go through Pixel, so its flush of pending drawing serves them
 * too. The rest writes one-colour bitmap files and reads two environment variables about the
 * display.
 */
#include "canvas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quorvel::wine_tests {

Canvas::Canvas(int width, int height, Rgb background) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<const unsigned char*>(bits);
  previous_ = SelectObject(dc_, bitmap_);
  const RECT all{0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(RGB(background.red, background.green, background.blue));
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
  GdiFlush();
}

// A bitmap cannot be deleted while selected into a context, so the earlier object goes back first.
// Deleting the bitmap also frees the memory behind bits_.
Canvas::~Canvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

// Rows of 32-bit pixels have no padding: at width 50, pixel (3, 2) starts at byte (2 * 50 + 3) * 4
// = 412. Bytes lie blue, green, red; x and y must be inside the canvas.
Rgb Canvas::Pixel(int x, int y) const {
  GdiFlush();
  const unsigned char* p = bits_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[2], p[1], p[0]};
}

int Canvas::Count(Rgb colour, int left, int top, int right, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

int Canvas::CountOther(Rgb colour, int left, int top, int right, int bottom) const {
  return (right - left) * (bottom - top) - Count(colour, left, top, right, bottom);
}

int Canvas::FirstColumnNot(Rgb colour) const {
  for (int x = 0; x < width_; ++x) {
    if (CountOther(colour, x, 0, x + 1, height_) > 0) return x;
  }
  return -1;
}

int Canvas::LastColumnNot(Rgb colour) const {
  for (int x = width_ - 1; x >= 0; --x) {
    if (CountOther(colour, x, 0, x + 1, height_) > 0) return x;
  }
  return -1;
}

bool Canvas::SamePixels(const Canvas& other) const {
  if (other.width_ != width_ || other.height_ != height_) return false;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!(Pixel(x, y) == other.Pixel(x, y))) return false;
    }
  }
  return true;
}

void WriteSolidBitmap(const std::wstring& path, int width, int height, Rgb colour) {
  // Rows are padded to a multiple of four bytes: width 30 needs 90 bytes and takes 92.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const int imageBytes = rowBytes * height;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(imageBytes);
  info.biSize = sizeof(info);
  info.biWidth = width;
  // A positive height means bottom-up rows, which makes no difference in a single colour.
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(imageBytes);
  std::vector<unsigned char> pixels(static_cast<size_t>(imageBytes), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &pixels[static_cast<size_t>(y * rowBytes + x * 3)];
      p[0] = colour.blue;
      p[1] = colour.green;
      p[2] = colour.red;
    }
  }
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display.
  return display != nullptr && *display != '\0';
}

bool DisplayRequired() { return std::getenv("QUORVEL_REQUIRE_DISPLAY") != nullptr; }

}  // namespace quorvel::wine_tests
