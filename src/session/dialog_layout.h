// Where every control of the main window and of the please-wait splash sits,
// per dialog template, in dialog units, and the same places in pixels.
//
// The skin pictures are drawn for fixed pixel sizes, so the window places its
// controls at the pixels these figures give with the base units of the dialog
// font at the variant's density, not at whatever the system's font metrics
// would make of the template: the controls then meet the skin on every system.
#pragma once

#include <span>

#include "session/display_variant.h"

namespace quorvel {

enum class ControlKind { DefaultButton, Button, LeftText, CentredText, RightText, List, Progress };

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DialogRect&) const = default;
};

struct ControlPlacement {
  int id;
  ControlKind kind;
  DialogRect units;  // in dialog units
};

struct DialogTemplateLayout {
  int templateId;
  DialogRect size;  // the template's own size in dialog units
  std::span<const ControlPlacement> controls;
};

// The main window's template of the variant, with its 30 controls.
const DialogTemplateLayout& MainDialogLayout(const DisplayVariant& variant);
// The splash template of the variant, with its one text control.
const DialogTemplateLayout& SplashDialogLayout(const DisplayVariant& variant);
// Every template, main windows first (for the checks of the resource script).
std::span<const DialogTemplateLayout> AllDialogLayouts();

// Horizontal and vertical base units of the dialog font at the variant's
// density (a dialog unit is a quarter of the first, an eighth of the second).
struct DialogBaseUnits {
  int x;
  int y;
};
DialogBaseUnits BaseUnitsFor(const DisplayVariant& variant);

// Dialog units to pixels, rounded to the nearest pixel.
DialogRect ToPixels(const DialogRect& units, DialogBaseUnits base);
// The pixel rectangle of one main-window control, or an empty one for an
// identifier the window does not have.
DialogRect ControlPixels(const DisplayVariant& variant, int controlId);

}  // namespace quorvel
