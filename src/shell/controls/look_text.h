// Text drawn with GDI+ in the look a label or a button was given.
#pragma once

#include <windows.h>

#include "shell/controls/gdiplus_include.h"

#include <memory>
#include <string>

#include "session/window_controls.h"
#include "shell/text_alignment.h"

namespace quorvel::controls {

// The font of the look, or none when the look names no family. A family the
// system lacks falls back to the generic sans-serif family.
std::unique_ptr<Gdiplus::Font> MakeLookFont(const TextLook& look, bool bold);

// Draws `text` in `area` with the look's font and colour, aligned as asked.
// Nothing is drawn for an empty text or a look without font or colour.
void DrawLookText(Gdiplus::Graphics& graphics, const std::wstring& text, const TextLook& look, bool bold,
                  const Gdiplus::RectF& area, TextAlign horizontal, TextAlign vertical);

// A picture from a bitmap file, or none when the file cannot be read.
std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path);

}  // namespace quorvel::controls
