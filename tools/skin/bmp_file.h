// Uncompressed 24-bit bottom-up BMP files with a plain 40-byte information
// header: the form every Windows picture loader reads.
#pragma once

#include <filesystem>
#include <optional>

#include "canvas.h"

namespace quorvel::skin {

bool WriteBmp(const std::filesystem::path& path, const Canvas& canvas);
// Reads back what WriteBmp writes (and any 24-bit bottom-up BMP); nothing for
// another form or a damaged file.
std::optional<Canvas> ReadBmp(const std::filesystem::path& path);

}  // namespace quorvel::skin
