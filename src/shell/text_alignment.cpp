#include "shell/text_alignment.h"

namespace quorvel {

TextAlign LabelAlignment(int value) {
  switch (value) {
    case 1: return TextAlign::Centre;
    case 2: return TextAlign::Far;
    default: return TextAlign::Near;
  }
}

TextAlign CaptionAlignment(int value) { return value == 1 ? TextAlign::Centre : TextAlign::Near; }

}  // namespace quorvel
