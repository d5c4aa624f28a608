// A colour as red, green and blue, 0 to 255 each, always fully opaque.
#pragma once

#include <cstdint>

namespace quorvel {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

}  // namespace quorvel
