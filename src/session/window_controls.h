// The state of the main window's buttons, labels and progress bar as data, by
// control identifier: what the core decided, which the window draws.
#pragma once

#include <map>
#include <string>

namespace quorvel {

struct ControlState {
  bool enabled = true;
  bool visible = true;
  std::wstring text;  // caption of a button, text of a label
  // Bitmap button pictures (full paths): normal, hover, pressed. Empty: the
  // window's own pictures from start-up stay.
  std::wstring pictureNormal;
  std::wstring pictureHover;
  std::wstring picturePressed;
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
