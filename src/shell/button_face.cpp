#include "shell/button_face.h"

namespace quorvel {

ButtonPicture ChooseButtonPicture(const ButtonMoment& moment) {
  if (moment.checkMode) return moment.ticked ? ButtonPicture::Pressed : ButtonPicture::Normal;
  if (moment.pressed) return ButtonPicture::Pressed;
  if (!moment.hasHoverPicture) return ButtonPicture::None;
  return moment.hovering ? ButtonPicture::Hover : ButtonPicture::Normal;
}

}  // namespace quorvel
