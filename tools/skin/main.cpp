// skin-painter: paints the skin pictures of the medium from their design.
// Usage: skin-painter DESIGN MEDIUM_ROOT [PREVIEW_FOLDER]
// Writes every picture of the design into the layouts' folders below
// MEDIUM_ROOT (Lib/Image, Lib/HighImage); with PREVIEW_FOLDER, also the
// window's face of each layout with its controls' pictures in place, as
// skin-preview-LAYOUT.bmp.
#include <cstdio>
#include <string>

#include "bmp_file.h"
#include "design.h"
#include "preview.h"

int main(int argc, char** argv) {
  using namespace quorvel::skin;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: skin-painter DESIGN MEDIUM_ROOT [PREVIEW_FOLDER]\n");
    return 2;
  }
  std::string error;
  const auto design = LoadDesign(argv[1], error);
  if (!design || !WriteSkin(*design, argv[2], error)) {
    std::fprintf(stderr, "skin-painter: %s\n", error.c_str());
    return 1;
  }
  if (argc == 4) {
    for (const Layout& layout : design->layouts) {
      const auto face = ComposePreview(std::filesystem::path(argv[2]) / layout.folder, layout.variant);
      const auto file = std::filesystem::path(argv[3]) / ("skin-preview-" + layout.name + ".bmp");
      if (!face || !WriteBmp(file, *face)) {
        std::fprintf(stderr, "skin-painter: cannot write %s\n", file.string().c_str());
        return 1;
      }
    }
  }
  return 0;
}
