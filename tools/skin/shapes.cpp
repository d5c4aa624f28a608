/*
 * Builds each shape as a closure that answers whether a point lies inside it. The closures hold
 * their own copies of the geometry, so they outlive the arguments they were made from. Strokes
 * compare a distance with half their width, and the combining shapes ask their parts in turn, so
 * nested shapes are evaluated afresh for each point.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::skin {

namespace {

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // Clamping t keeps the nearest point on the segment, which gives strokes their round ends. With
  // a equal to b the length is zero, so t = 0 avoids the division and measures from a.
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

Shape RoundRect(const Box& box, double radius) {
  // Capping the radius at half the shorter side keeps the clamp bounds below in order.
  const double r = std::min({radius, box.Width() / 2, box.Height() / 2});
  return [box, r](double x, double y) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    const double cx = std::clamp(x, box.left + r, box.right - r);
    const double cy = std::clamp(y, box.top + r, box.bottom - r);
    return std::hypot(x - cx, y - cy) <= r;
  };
}

Shape Circle(Point centre, double radius) {
  return [=](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; };
}

Shape Ring(Point centre, double radius, double width) {
  return [=](double x, double y) { return std::abs(std::hypot(x - centre.x, y - centre.y) - radius) <= width / 2; };
}

Shape Segment(Point a, Point b, double width) {
  return [=](double x, double y) { return DistanceToSegment({x, y}, a, b) <= width / 2; };
}

Shape Polyline(std::vector<Point> points, double width) {
  return [points = std::move(points), width](double x, double y) {
    for (size_t i = 1; i < points.size(); ++i) {
      if (DistanceToSegment({x, y}, points[i - 1], points[i]) <= width / 2) return true;
    }
    return false;
  };
}

Shape Polygon(std::vector<Point> points) {
  return [points = std::move(points)](double x, double y) {
    bool inside = false;
    // Counts the edges crossed to the right of the point. Comparing with > on both ends counts a
    // shared corner once and skips level edges, so the division never meets zero.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point& a = points[i];
      const Point& b = points[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

Shape Arc(Point centre, double radius, double width, double fromDegrees, double toDegrees) {
  return [=](double x, double y) {
    const double dx = x - centre.x;
    // Flipped because y grows downwards while angles turn counter-clockwise.
    const double dy = centre.y - y;
    if (std::abs(std::hypot(dx, dy) - radius) > width / 2) return false;
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    while (angle < fromDegrees) angle += 360;
    // The angle was raised to at least fromDegrees, so toDegrees may pass 360: for 180 to 495, a
    // point at 90 becomes 450 and is in, one at 150 becomes 510 and is out.
    return angle <= toDegrees;
  };
}

Shape EllipseRing(Point centre, double rx, double ry, double width) {
  return [=](double x, double y) {
    const double nx = (x - centre.x) / rx;
    const double ny = (y - centre.y) / ry;
    const double n = std::hypot(nx, ny);
    if (n == 0) return false;
    // Distance along the ray through the point, close enough for thin strokes.
    const double scale = std::hypot(nx * rx, ny * ry) / n;
    // n is 1 on the outline. With rx = 10, a point 12 to the right has n = 1.2 and scale 10, so it
    // lies 2 away.
    return std::abs(n - 1) * scale <= width / 2;
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](double x, double y) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
  };
}

Shape Difference(Shape keep, Shape cut) {
  return [keep = std::move(keep), cut = std::move(cut)](double x, double y) { return keep(x, y) && !cut(x, y); };
}

Shape Intersection(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}

}  // namespace quorvel::skin
