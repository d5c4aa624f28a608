// A look at the skin without Windows: the window's face with every control's
// picture at its place, composed from the pictures written to a folder.
#pragma once

#include <filesystem>
#include <optional>

#include "canvas.h"

namespace quorvel::skin {

// The face of the window of display variant `variant` from the pictures in
// `folder`; nothing when BG.bmp cannot be read.
std::optional<Canvas> ComposePreview(const std::filesystem::path& folder, int variant);

}  // namespace quorvel::skin
