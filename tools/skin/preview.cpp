/*
 * Builds a still of the window by taking BG.bmp as the base and drawing one fixed picture per
 * control over it. The variant number picks a display setup, ControlPixels turns that and a
 * control id into a rectangle, and label pictures are resampled to fill it. Pictures go on in
 * table order, so that order decides which is drawn last where rectangles overlap.
 */
#include "preview.h"

#include "bmp_file.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"

namespace quorvel::skin {

namespace {

// One view of the window: the select-all and drivers ticks on, the first
// catalog chosen, the second under the mouse.
struct Placed {
  int id;
  const char* file;
  bool stretch;  // labels stretch their picture; buttons draw it at its size
};
constexpr Placed kPlaced[] = {
    {1000, "button_normal.bmp", false},
    {1001, "button_hover.bmp", false},
    {1002, "cancel_normal.bmp", false},
    {1030, "mini_normal.bmp", false},
    {1003, "select_all_click.bmp", false},
    {1004, "dirver_normal.bmp", false},
    {1005, "AP_normal.bmp", false},
    {1006, "check_box_click.bmp", false},
    {1007, "check_box_normal.bmp", false},
    {1008, "arrow-1.bmp", false},
    {1009, "Mult_press.bmp", false},
    {1010, "System_tool_hover.bmp", false},
    {1011, "net_normal.bmp", false},
    {1012, "Backup_normal.bmp", false},
    {1013, "safety_normal.bmp", false},
    {1014, "Word_normal.bmp", false},
    {1025, "list_BG.bmp", true},
    {1020, "BG2.bmp", true},
    {1021, "BG2.bmp", true},
    {1023, "BG3.bmp", true},
    {1024, "BG3.bmp", true},
};

// Numbers count from 1 and must stay within 1 to 5, because they index the table directly: 3 reads
// row 2, which is 120, 120, 1280, 800.
const DisplayVariant& Variant(int number) {
  static const int kPick[5][4] = {
      {144, 144, 1366, 768}, {120, 120, 1366, 768}, {120, 120, 1280, 800}, {96, 96, 1366, 768}, {96, 96, 1280, 800}};
  const int* pick = kPick[number - 1];
  return ChooseDisplayVariant(pick[0], pick[1], pick[2], pick[3]);
}

// Takes the nearest source pixel, rounding down so the index stays inside the picture: from 3
// columns to 6, x = 5 reads 5 * 3 / 6 = 2.
Canvas Stretched(const Canvas& picture, int width, int height) {
  Canvas out(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      out.Set(x, y, picture.At(x * picture.Width() / width, y * picture.Height() / height));
  }
  return out;
}

}  // namespace

std::optional<Canvas> ComposePreview(const std::filesystem::path& folder, int variant) {
  auto face = ReadBmp(folder / "BG.bmp");
  if (!face) return std::nullopt;
  for (const Placed& placed : kPlaced) {
    const auto picture = ReadBmp(folder / placed.file);
    const DialogRect at = ControlPixels(Variant(variant), placed.id);
    // One missing picture or empty rectangle drops only that control; the rest of the face is
    // still composed.
    if (!picture || at.width <= 0 || at.height <= 0) continue;
    face->Draw(placed.stretch ? Stretched(*picture, at.width, at.height) : *picture, at.x, at.y);
  }
  return face;
}

}  // namespace quorvel::skin
