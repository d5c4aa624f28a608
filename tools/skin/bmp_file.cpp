/*
 * Turns a Canvas into the bytes of a 24-bit BMP file and back. Both directions use the same row
 * length and little-endian helpers, and both flip the rows, because a canvas starts at the top and
 * the file at the bottom. The writer builds the whole file in memory before opening it; the reader
 * loads the whole file and checks its header and length before it makes a canvas. Colours are
 * rounded to bytes on the way out, so fractions do not survive a round trip.
 */
#include "bmp_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace quorvel::skin {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// Low byte first, as BMP fields are stored. The buffer must already reach past the field.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  // The top byte is widened before its shift, since as a promoted int it could run into the sign
  // bit.
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) { return in[at] | (in[at + 1] << 8); }

// Clamps before narrowing, so 300 becomes 255 and not 44, and -3 becomes 0.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
size_t RowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) / 4 * 4; }

}  // namespace

bool WriteBmp(const std::filesystem::path& path, const Canvas& canvas) {
  const size_t row = RowBytes(canvas.Width());
  const size_t image = row * canvas.Height();
  // The zeros also serve as row padding and as the header fields not set below.
  std::vector<uint8_t> out(kFileHeader + kInfoHeader + image, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, kFileHeader + kInfoHeader);
  Put32(out, 14, kInfoHeader);
  Put32(out, 18, static_cast<uint32_t>(canvas.Width()));
  Put32(out, 22, static_cast<uint32_t>(canvas.Height()));  // positive: bottom-up rows
  Put16(out, 26, 1);                                       // planes
  Put16(out, 28, 24);                                      // bits per pixel
  Put32(out, 30, 0);                                       // BI_RGB, uncompressed
  Put32(out, 34, static_cast<uint32_t>(image));
  Put32(out, 38, 3780);  // 96 dots per inch, in pixels per metre
  Put32(out, 42, 3780);
  for (int y = 0; y < canvas.Height(); ++y) {
    // The canvas's top row goes last: with a height of 3, y = 0 lands in file row 2.
    size_t at = kFileHeader + kInfoHeader + row * (canvas.Height() - 1 - y);
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.At(x, y);
      out[at++] = Byte(c.blue);
      out[at++] = Byte(c.green);
      out[at++] = Byte(c.red);
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

std::optional<Canvas> ReadBmp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty buffer, which the size test refuses.
  const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < kFileHeader + kInfoHeader || in[0] != 'B' || in[1] != 'M') return std::nullopt;
  const auto width = static_cast<int32_t>(Get32(in, 18));
  // Read as signed, so a top-down file, whose height is negative, is refused below.
  const auto height = static_cast<int32_t>(Get32(in, 22));
  // The upper limits keep the pixel data at 300,000,000 bytes or less.
  if (Get32(in, 14) != kInfoHeader || Get16(in, 28) != 24 || Get32(in, 30) != 0 || width <= 0 || height <= 0 ||
      width > 10000 || height > 10000) {
    return std::nullopt;
  }
  const size_t offset = Get32(in, 10);
  const size_t row = RowBytes(width);
  // A file cut short is refused, which keeps the pixel loop inside the buffer; bytes after the
  // last row are ignored.
  if (offset + row * height > in.size()) return std::nullopt;
  Canvas canvas(width, height, {});
  for (int y = 0; y < height; ++y) {
    size_t at = offset + row * (height - 1 - y);
    for (int x = 0; x < width; ++x, at += 3) canvas.Set(x, y, {double(in[at + 2]), double(in[at + 1]), double(in[at])});
  }
  return canvas;
}

}  // namespace quorvel::skin
