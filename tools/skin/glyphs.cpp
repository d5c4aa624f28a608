#include "glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "shapes.h"

namespace quorvel::skin {

namespace {

// Unit-square coordinates (0..1, y downwards) to pixels.
struct Frame {
  double left;
  double top;
  double side;
  double stroke;  // in pixels
  Point P(double x, double y) const { return {left + x * side, top + y * side}; }
  double L(double v) const { return v * side; }
};

Shape Multimedia(const Frame& f) {
  // A play sign inside a circle.
  return Union({Ring(f.P(0.5, 0.5), f.L(0.42), f.stroke), Polygon({f.P(0.41, 0.31), f.P(0.41, 0.69), f.P(0.71, 0.5)})});
}

Shape SystemTools(const Frame& f) {
  // A gear: eight teeth around a rim, with its hub open.
  const Point c = f.P(0.5, 0.5);
  const double outer = f.L(0.46);
  const double rim = f.L(0.34);
  const double hole = f.L(0.14);
  return [=](double x, double y) {
    const double r = std::hypot(x - c.x, y - c.y);
    if (r <= hole || r > outer) return false;
    if (r <= rim) return true;
    const double angle = std::atan2(y - c.y, x - c.x) + std::numbers::pi / 8;
    const double tooth = std::fmod(angle + 4 * std::numbers::pi, std::numbers::pi / 4) / (std::numbers::pi / 4);
    return tooth > 0.28 && tooth < 0.72;
  };
}

Shape Network(const Frame& f) {
  // A globe: its outline, a meridian and two parallels.
  const Point c = f.P(0.5, 0.5);
  const double r = f.L(0.42);
  auto inGlobe = Circle(c, r);
  return Union({Ring(c, r, f.stroke), EllipseRing(c, f.L(0.18), r, f.stroke * 0.85),
                Intersection(inGlobe, Segment(f.P(0.0, 0.5), f.P(1.0, 0.5), f.stroke * 0.85)),
                Intersection(inGlobe, Segment(f.P(0.0, 0.3), f.P(1.0, 0.3), f.stroke * 0.7)),
                Intersection(inGlobe, Segment(f.P(0.0, 0.7), f.P(1.0, 0.7), f.stroke * 0.7))});
}

Shape Backup(const Frame& f) {
  // A circular arrow turning back around a clock's hands: a restore point.
  const Point c = f.P(0.52, 0.52);
  const double r = f.L(0.36);
  const Point end{c.x - r, c.y};  // the arc ends on the left, and its head points down
  const double head = f.L(0.16);
  return Union(
      {Arc(c, r, f.stroke, 180, 495),
       Polygon({{end.x - head, end.y - head * 0.2}, {end.x + head, end.y - head * 0.2}, {end.x, end.y + head}}),
       Polyline({f.P(0.52, 0.33), f.P(0.52, 0.53), f.P(0.66, 0.62)}, f.stroke * 0.9)});
}

Shape Security(const Frame& f) {
  // A shield with a tick cut out of it.
  std::vector<Point> shield = {f.P(0.5, 0.06), f.P(0.86, 0.2), f.P(0.86, 0.46)};
  for (int i = 1; i < 10; ++i) {  // the right flank curving down to the point
    const double t = i / 10.0;
    shield.push_back(f.P(0.86 - 0.36 * t, 0.46 + 0.48 * std::sin(t * std::numbers::pi / 2)));
  }
  shield.push_back(f.P(0.5, 0.94));
  for (int i = 9; i >= 1; --i) {
    const double t = i / 10.0;
    shield.push_back(f.P(0.14 + 0.36 * t, 0.46 + 0.48 * std::sin(t * std::numbers::pi / 2)));
  }
  shield.push_back(f.P(0.14, 0.46));
  shield.push_back(f.P(0.14, 0.2));
  return Difference(Polygon(shield), Polyline({f.P(0.33, 0.5), f.P(0.46, 0.63), f.P(0.68, 0.38)}, f.stroke * 1.1));
}

Shape Office(const Frame& f) {
  // A page with a folded corner and lines of text.
  const double w = f.stroke;
  const Point a = f.P(0.2, 0.08), b = f.P(0.62, 0.08), c = f.P(0.8, 0.27), d = f.P(0.8, 0.92), e = f.P(0.2, 0.92);
  return Union({Polyline({a, b, c, d, e, a}, w), Polyline({b, f.P(0.62, 0.27), c}, w * 0.85),
                Segment(f.P(0.34, 0.45), f.P(0.66, 0.45), w * 0.85), Segment(f.P(0.34, 0.6), f.P(0.66, 0.6), w * 0.85),
                Segment(f.P(0.34, 0.75), f.P(0.56, 0.75), w * 0.85)});
}

Shape Close(const Frame& f) {
  return Union({Segment(f.P(0.3, 0.3), f.P(0.7, 0.7), f.stroke), Segment(f.P(0.7, 0.3), f.P(0.3, 0.7), f.stroke)});
}

Shape Minimise(const Frame& f) { return Segment(f.P(0.3, 0.62), f.P(0.7, 0.62), f.stroke); }

Shape Tick(const Frame& f) { return Polyline({f.P(0.24, 0.52), f.P(0.42, 0.7), f.P(0.77, 0.32)}, f.stroke); }

Shape ChevronUp(const Frame& f) { return Polyline({f.P(0.3, 0.6), f.P(0.5, 0.4), f.P(0.7, 0.6)}, f.stroke); }

Shape ChevronDown(const Frame& f) { return Polyline({f.P(0.3, 0.4), f.P(0.5, 0.6), f.P(0.7, 0.4)}, f.stroke); }

Shape Disc(const Frame& f) {
  // The medium itself: a disc with its hub, and an arrow coming down from it.
  const Point c = f.P(0.5, 0.44);
  return Union({Difference(Circle(c, f.L(0.34)), Circle(c, f.L(0.1))),
                Difference(Polyline({f.P(0.3, 0.8), f.P(0.5, 0.94), f.P(0.7, 0.8)}, f.stroke), Circle(c, f.L(0.34)))});
}

Shape Dot(const Frame& f) { return Circle(f.P(0.5, 0.5), f.L(0.5)); }

}  // namespace

std::optional<Shape> Glyph(const std::string& name, const Box& box, double weight) {
  static const std::map<std::string, std::function<Shape(const Frame&)>> kGlyphs = {
      {"multimedia", Multimedia},
      {"system-tools", SystemTools},
      {"network", Network},
      {"backup", Backup},
      {"security", Security},
      {"office", Office},
      {"close", Close},
      {"minimise", Minimise},
      {"tick", Tick},
      {"chevron-up", ChevronUp},
      {"chevron-down", ChevronDown},
      {"disc", Disc},
      {"dot", Dot},
  };
  const auto found = kGlyphs.find(name);
  if (found == kGlyphs.end()) return std::nullopt;
  const double side = std::min(box.Width(), box.Height());
  const Frame frame{box.left + (box.Width() - side) / 2, box.top + (box.Height() - side) / 2, side, weight * side};
  return found->second(frame);
}

}  // namespace quorvel::skin
