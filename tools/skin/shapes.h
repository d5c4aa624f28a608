// The shapes the skin is made of, as point-in-shape tests.
#pragma once

#include <utility>
#include <vector>

#include "canvas.h"

namespace quorvel::skin {

struct Point {
  double x;
  double y;
};

Shape RoundRect(const Box& box, double radius);
Shape Circle(Point centre, double radius);
Shape Ring(Point centre, double radius, double width);
// A stroke between two points with round ends.
Shape Segment(Point a, Point b, double width);
// A stroke through the points, with round joins.
Shape Polyline(std::vector<Point> points, double width);
// The even-odd inside of a closed polygon.
Shape Polygon(std::vector<Point> points);
// Part of a ring, from one angle to another, counter-clockwise in degrees
// with 0 pointing right and 90 pointing up.
Shape Arc(Point centre, double radius, double width, double fromDegrees, double toDegrees);
// The outline of an ellipse.
Shape EllipseRing(Point centre, double rx, double ry, double width);

Shape Union(std::vector<Shape> shapes);
Shape Difference(Shape keep, Shape cut);
Shape Intersection(Shape a, Shape b);

}  // namespace quorvel::skin
