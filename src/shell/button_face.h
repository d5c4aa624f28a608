// Which picture a skinned bitmap button shows, and where its caption sits.
#pragma once

namespace quorvel {

enum class ButtonPicture { None, Normal, Hover, Pressed };

struct ButtonMoment {
  bool checkMode = false;     // the button shows its state by its normal picture alone
  bool ticked = false;        // in check mode: show the pressed picture instead
  bool pressed = false;       // the mouse button is held down on it
  bool hovering = false;      // the mouse is over it
  bool hasHoverPicture = false;
};

// A button outside check mode without a hover picture shows nothing unless it
// is pressed: every push button of the window that is meant to be seen has a
// hover picture, so a missing one is a button the window keeps hidden.
ButtonPicture ChooseButtonPicture(const ButtonMoment& moment);

}  // namespace quorvel
