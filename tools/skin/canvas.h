// A picture being painted: linear-light-free RGB in floating point, filled by
// shapes that are anti-aliased by supersampling each pixel on a 4 x 4 grid.
#pragma once

#include <functional>
#include <vector>

namespace quorvel::skin {

struct Colour {
  double red = 0;  // 0..255 each
  double green = 0;
  double blue = 0;
};

// Whether a point (in pixel coordinates, y growing downwards) lies in a shape.
using Shape = std::function<bool(double x, double y)>;

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// A vertical gradient from `top` at box.top to `bottom` at box.bottom.
struct Paint {
  Colour top;
  Colour bottom;
  double opacity = 1.0;
};

class Canvas {
 public:
  Canvas(int width, int height, Colour background);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Colour At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Colour c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }

  // How much of a shape the painter may take for granted, to spare it the
  // 16 samples of pixels far from the shape's edge.
  struct Hints {
    bool convex = false;  // a pixel whose four corners are in (or out) is in (or out) whole
    Box hole;             // no pixel wholly inside it is covered
  };
  // Blends `paint` over the pixels that `shape` covers within `bounds`; the
  // gradient runs over `gradient`'s height.
  void Fill(const Shape& shape, const Box& bounds, const Paint& paint, const Box& gradient, const Hints& hints);
  // Copies another canvas with its top-left corner at (x, y), clipped.
  void Draw(const Canvas& picture, int x, int y);

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

Colour Mix(Colour a, Colour b, double t);

}  // namespace quorvel::skin
