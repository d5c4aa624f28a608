// When the main window puts its skin on the screen.
#pragma once

namespace quorvel {

// The system never erases the window: the first erase request of the run
// copies the skin (and clears the flag); every later one does nothing. Both
// count as erased. Returns whether to copy the skin now.
bool TakeFirstErase(bool& firstErase);

struct PaintPlan {
  bool drawIcon = false;  // minimised: the application icon, centred
  int skinRedraws = 0;    // how many times RedrawSkin follows the default painting
};

// iconic: the window is minimised now. wasMinimized: it was minimised at some
// time in this run; installing: an installation runs. Each of the two flags
// adds one redraw of the skin, as the installation's rows keep changing and a
// restored window has lost its face.
PaintPlan PlanPaint(bool iconic, bool wasMinimized, bool installing);

}  // namespace quorvel
