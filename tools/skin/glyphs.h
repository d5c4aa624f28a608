// The skin's pictograms, drawn in the largest square that fits a box. No
// glyph holds a letter: every word of the window comes from its texts.
#pragma once

#include <optional>
#include <string>

#include "canvas.h"

namespace quorvel::skin {

// The glyph `name` in the square centred in `box`, with strokes of `weight`
// times the square's side; nothing for a name that is not a glyph.
std::optional<Shape> Glyph(const std::string& name, const Box& box, double weight);

}  // namespace quorvel::skin
