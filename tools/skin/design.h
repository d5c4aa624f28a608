// The skin's design as its description file states it: named colours, the two
// layouts (small and large window) and a recipe of drawing steps per picture.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"

namespace quorvel::skin {

struct Layout {
  std::string name;
  int variant = 0;  // display variant whose control places the pictures fit
  int windowWidth = 0;
  int windowHeight = 0;
  int splashWidth = 0;
  int splashHeight = 0;
  std::string folder;  // below the medium's root, with "/" between names
  double scale = 1.0;  // lengths in the description are for the small layout
};

struct PictureRecipe {
  std::string file;
  std::string size;                // "window", "splash" or "@ID" (the control's size)
  std::vector<std::string> steps;  // drawing steps, recipe variables already replaced
  int line = 0;
};

struct Design {
  std::map<std::string, Colour> colours;
  std::vector<Layout> layouts;
  std::vector<PictureRecipe> pictures;
};

// The design in `text`; on a fault, nothing and `error` names the line.
std::optional<Design> ParseDesign(const std::string& text, std::string& error);
std::optional<Design> LoadDesign(const std::filesystem::path& path, std::string& error);

// Whether the display variant reads its pictures from the folder (below the
// medium's root, "/" between names).
bool UsesFolder(const DisplayVariant& variant, const std::string& folder);
// The size a picture of the control is painted at in the layout: the
// control's smallest width and height over every display variant that reads
// the layout's folder, so that the picture fits the control in each of them.
// The control's place is the layout's own variant's.
DialogRect FittingControlSize(const Layout& layout, int controlId);

// One picture of one layout; on a fault, nothing and `error` says why.
std::optional<Canvas> PaintPicture(const Design& design, const Layout& layout, const PictureRecipe& picture,
                                   std::string& error);

// Paints every picture of every layout into its folder below `mediumRoot`.
bool WriteSkin(const Design& design, const std::filesystem::path& mediumRoot, std::string& error);

}  // namespace quorvel::skin
