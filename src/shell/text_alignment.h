// How labels and button captions align their text, from the numbers the
// interface texts give.
#pragma once

namespace quorvel {

enum class TextAlign { Near, Centre, Far };

// Labels, both directions: 0 near (left or top), 1 centre, 2 far (right or
// bottom); any other number is near.
TextAlign LabelAlignment(int value);
// Button captions: 1 centre; 0, 2 and any other number left.
TextAlign CaptionAlignment(int value);

}  // namespace quorvel
