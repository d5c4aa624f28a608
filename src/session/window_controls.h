// The state of the main window's buttons, labels and progress bar as data, by
// control identifier: what the core decided, which the window draws.
#pragma once

#include <map>
#include <string>

#include "session/rgb.h"

namespace quorvel {

// How a label or a button draws its text.
struct TextLook {
  std::wstring fontFamily;  // empty: no font was given, and no text is drawn
  int fontPixels = 0;
  bool bold = false;
  bool hasColour = false;   // no colour was given: no text is drawn
  Rgb colour;
  int alignH = 0;           // 0 left, 1 centre, 2 right; any other value: left
  int alignV = 0;           // 0 top, 1 centre, 2 bottom; any other value: top
};

struct ControlState {
  bool enabled = true;
  bool visible = true;
  std::wstring text;  // caption of a button, text of a label
  // Bitmap button pictures (full paths): normal, hover, pressed. Empty: the
  // window's own pictures from start-up stay.
  std::wstring pictureNormal;
  std::wstring pictureHover;
  std::wstring picturePressed;
  TextLook look;
  // A label's picture, stretched under its text; empty: the label draws only
  // its text over the window's face.
  std::wstring backgroundPicture;
  // A button in check mode always shows its normal picture, pressed or not;
  // a change of state is shown by giving it another normal picture.
  bool checkMode = false;
};

struct ProgressState {
  int lower = 0;
  int upper = 0;
  int position = 0;
  bool visible = false;
};

struct WindowControls {
  std::map<int, ControlState> byId;
  ProgressState progress;  // the overall progress bar

  ControlState& operator[](int id) { return byId[id]; }
  // A control nothing has changed yet reads as enabled and visible.
  ControlState Get(int id) const {
    const auto it = byId.find(id);
    return it == byId.end() ? ControlState{} : it->second;
  }
};

}  // namespace quorvel
