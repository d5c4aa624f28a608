/*
 * Paints shapes into a row-by-row array of floating-point colours. Fill finds how much of each
 * pixel a shape covers and uses Mix to move the pixel towards the gradient's colour by that share,
 * so later fills lie over earlier ones. Draw replaces pixels without blending. Both clip to the
 * canvas themselves, because the pixel access beneath them checks no range.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace quorvel::skin {

namespace {
constexpr int kGrid = 4;  // samples per pixel along each axis
}

// A t of 0 gives a, 1 gives b; t is not clamped here.
Colour Mix(Colour a, Colour b, double t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Canvas::Fill(const Shape& shape, const Box& bounds, const Paint& paint, const Box& gradient, const Hints& hints) {
  // Rounding outwards keeps partly covered edge pixels: bounds from 2.3 to 5.2 visit pixels 2 to
  // 5.
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.top)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(bounds.right)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(bounds.bottom)));
  // Avoids dividing by zero when the gradient's box has no height.
  const double span = gradient.Height() > 0 ? gradient.Height() : 1.0;
  for (int y = y0; y < y1; ++y) {
    // Taken at the pixel's centre: over a height of 4 the rows get 0.125, 0.375, 0.625 and 0.875.
    const double t = std::clamp((y + 0.5 - gradient.top) / span, 0.0, 1.0);
    const Colour colour = Mix(paint.top, paint.bottom, t);
    for (int x = x0; x < x1; ++x) {
      // The default hole, all zeros, never matches, as no pixel fits in it.
      if (x >= hints.hole.left && x + 1 <= hints.hole.right && y >= hints.hole.top && y + 1 <= hints.hole.bottom) {
        continue;
      }
      int inside = 0;
      bool whole = false;
      if (hints.convex) {
        // One to three corners inside mean an edge crosses the pixel, so it is sampled below.
        const int corners = shape(x, y) + shape(x + 1, y) + shape(x, y + 1) + shape(x + 1, y + 1);
        if (corners == 0) continue;
        whole = corners == 4;
      }
      if (whole) {
        inside = kGrid * kGrid;
      } else {
        for (int sy = 0; sy < kGrid; ++sy) {
          for (int sx = 0; sx < kGrid; ++sx) {
            if (shape(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid)) ++inside;
          }
        }
      }
      if (inside == 0) continue;
      // With 8 of 16 samples inside and an opacity of 0.5, alpha is 0.25.
      const double alpha = paint.opacity * inside / (kGrid * kGrid);
      Colour& pixel = pixels_[static_cast<size_t>(y) * width_ + x];
      pixel = Mix(pixel, colour, alpha);
    }
  }
}

void Canvas::Draw(const Canvas& picture, int x, int y) {
  for (int py = 0; py < picture.Height(); ++py) {
    for (int px = 0; px < picture.Width(); ++px) {
      const int tx = x + px;
      const int ty = y + py;
      // Tested per pixel, so x and y may be negative or the picture larger than this canvas.
      if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_) Set(tx, ty, picture.At(px, py));
    }
  }
}

}  // namespace quorvel::skin
