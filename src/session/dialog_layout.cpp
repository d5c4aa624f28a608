#include "session/dialog_layout.h"

#include "session/control_ids.h"

namespace quorvel {
namespace {

// The main window's templates, one per display variant: 102 (variant 5),
// 103 (3), 104 (4), 105 (2) and 131 (1).
constexpr ControlPlacement kMain102[] = {
    {1000, ControlKind::DefaultButton, {421, 332, 50, 19}},
    {1001, ControlKind::Button, {352, 332, 50, 19}},
    {1002, ControlKind::Button, {448, 1, 21, 19}},
    {1030, ControlKind::Button, {425, 1, 21, 19}},
    {1003, ControlKind::Button, {13, 109, 146, 18}},
    {1004, ControlKind::Button, {30, 128, 128, 15}},
    {1005, ControlKind::Button, {30, 143, 114, 15}},
    {1006, ControlKind::Button, {19, 134, 8, 8}},
    {1007, ControlKind::Button, {19, 148, 8, 8}},
    {1008, ControlKind::Button, {143, 143, 16, 15}},
    {1009, ControlKind::Button, {22, 160, 138, 21}},
    {1010, ControlKind::Button, {22, 181, 138, 20}},
    {1011, ControlKind::Button, {22, 201, 138, 20}},
    {1012, ControlKind::Button, {22, 221, 138, 19}},
    {1013, ControlKind::Button, {22, 240, 138, 20}},
    {1014, ControlKind::Button, {22, 260, 138, 20}},
    {1016, ControlKind::LeftText, {85, 39, 387, 14}},
    {1017, ControlKind::LeftText, {18, 60, 454, 13}},
    {1018, ControlKind::LeftText, {18, 73, 454, 30}},
    {1028, ControlKind::CentredText, {163, 115, 170, 8}},
    {1027, ControlKind::CentredText, {336, 115, 57, 8}},
    {1026, ControlKind::CentredText, {398, 115, 72, 8}},
    {1025, ControlKind::List, {160, 128, 312, 175}},
    {1029, ControlKind::Progress, {160, 307, 151, 8}},
    {1022, ControlKind::RightText, {312, 306, 50, 10}},
    {1023, ControlKind::CentredText, {368, 306, 15, 10}},
    {1024, ControlKind::LeftText, {386, 306, 95, 10}},
    {1019, ControlKind::RightText, {14, 333, 263, 10}},
    {1020, ControlKind::CentredText, {278, 333, 25, 10}},
    {1021, ControlKind::LeftText, {304, 333, 20, 10}},
};
constexpr ControlPlacement kMain103[] = {
    {1000, ControlKind::DefaultButton, {360, 271, 44, 15}},
    {1001, ControlKind::Button, {299, 271, 44, 15}},
    {1002, ControlKind::Button, {385, 1, 19, 17}},
    {1030, ControlKind::Button, {364, 1, 19, 17}},
    {1003, ControlKind::Button, {12, 90, 127, 14}},
    {1004, ControlKind::Button, {27, 104, 112, 14}},
    {1005, ControlKind::Button, {27, 117, 98, 13}},
    {1006, ControlKind::Button, {17, 108, 8, 8}},
    {1007, ControlKind::Button, {17, 122, 8, 8}},
    {1008, ControlKind::Button, {124, 117, 15, 13}},
    {1009, ControlKind::Button, {21, 130, 117, 17}},
    {1010, ControlKind::Button, {21, 147, 117, 16}},
    {1011, ControlKind::Button, {21, 163, 117, 16}},
    {1012, ControlKind::Button, {21, 179, 117, 15}},
    {1013, ControlKind::Button, {21, 194, 117, 16}},
    {1014, ControlKind::Button, {21, 210, 117, 17}},
    {1016, ControlKind::LeftText, {76, 30, 324, 14}},
    {1017, ControlKind::LeftText, {11, 50, 394, 13}},
    {1018, ControlKind::LeftText, {11, 64, 394, 25}},
    {1028, ControlKind::CentredText, {140, 93, 145, 8}},
    {1027, ControlKind::CentredText, {289, 93, 48, 8}},
    {1026, ControlKind::CentredText, {341, 93, 60, 8}},
    {1025, ControlKind::List, {139, 104, 265, 142}},
    {1029, ControlKind::Progress, {139, 251, 135, 7}},
    {1022, ControlKind::RightText, {275, 251, 40, 8}},
    {1023, ControlKind::CentredText, {316, 251, 15, 8}},
    {1024, ControlKind::LeftText, {332, 251, 149, 8}},
    {1019, ControlKind::RightText, {10, 273, 227, 8}},
    {1020, ControlKind::CentredText, {238, 273, 25, 8}},
    {1021, ControlKind::LeftText, {265, 273, 20, 8}},
};
constexpr ControlPlacement kMain104[] = {
    {1000, ControlKind::DefaultButton, {550, 440, 65, 23}},
    {1001, ControlKind::Button, {456, 440, 65, 23}},
    {1002, ControlKind::Button, {596, 1, 26, 24}},
    {1030, ControlKind::Button, {566, 1, 26, 24}},
    {1003, ControlKind::Button, {17, 146, 195, 22}},
    {1004, ControlKind::Button, {35, 168, 175, 22}},
    {1005, ControlKind::Button, {35, 189, 152, 22}},
    {1006, ControlKind::Button, {25, 176, 8, 8}},
    {1007, ControlKind::Button, {25, 196, 8, 8}},
    {1008, ControlKind::Button, {186, 189, 24, 22}},
    {1009, ControlKind::Button, {24, 211, 187, 26}},
    {1010, ControlKind::Button, {24, 237, 187, 26}},
    {1011, ControlKind::Button, {24, 263, 187, 26}},
    {1012, ControlKind::Button, {24, 288, 187, 26}},
    {1013, ControlKind::Button, {24, 314, 187, 26}},
    {1014, ControlKind::Button, {24, 339, 187, 26}},
    {1016, ControlKind::LeftText, {120, 51, 500, 25}},
    {1017, ControlKind::LeftText, {25, 83, 595, 13}},
    {1018, ControlKind::LeftText, {25, 98, 595, 38}},
    {1028, ControlKind::CentredText, {215, 151, 224, 13}},
    {1027, ControlKind::CentredText, {443, 151, 78, 13}},
    {1026, ControlKind::CentredText, {524, 151, 96, 13}},
    {1025, ControlKind::List, {212, 168, 413, 231}},
    {1029, ControlKind::Progress, {213, 406, 210, 11}},
    {1022, ControlKind::RightText, {425, 407, 55, 12}},
    {1023, ControlKind::CentredText, {486, 407, 20, 12}},
    {1024, ControlKind::LeftText, {515, 407, 124, 12}},
    {1019, ControlKind::RightText, {19, 444, 327, 12}},
    {1020, ControlKind::CentredText, {346, 444, 30, 12}},
    {1021, ControlKind::LeftText, {378, 444, 24, 12}},
};
constexpr ControlPlacement kMain105[] = {
    {1000, ControlKind::DefaultButton, {474, 355, 56, 19}},
    {1001, ControlKind::Button, {393, 355, 56, 19}},
    {1002, ControlKind::Button, {510, 0, 24, 21}},
    {1030, ControlKind::Button, {484, 0, 24, 21}},
    {1003, ControlKind::Button, {14, 119, 166, 17}},
    {1004, ControlKind::Button, {34, 137, 147, 17}},
    {1005, ControlKind::Button, {34, 154, 128, 17}},
    {1006, ControlKind::Button, {23, 143, 8, 8}},
    {1007, ControlKind::Button, {23, 160, 8, 8}},
    {1008, ControlKind::Button, {161, 154, 20, 17}},
    {1009, ControlKind::Button, {23, 171, 159, 21}},
    {1010, ControlKind::Button, {23, 192, 159, 21}},
    {1011, ControlKind::Button, {23, 213, 159, 21}},
    {1012, ControlKind::Button, {23, 234, 159, 21}},
    {1013, ControlKind::Button, {23, 255, 159, 21}},
    {1014, ControlKind::Button, {23, 276, 159, 21}},
    {1016, ControlKind::LeftText, {102, 41, 432, 20}},
    {1017, ControlKind::LeftText, {17, 67, 517, 13}},
    {1018, ControlKind::LeftText, {17, 81, 517, 35}},
    {1028, ControlKind::CentredText, {185, 121, 192, 13}},
    {1027, ControlKind::CentredText, {381, 121, 64, 13}},
    {1026, ControlKind::CentredText, {450, 121, 80, 13}},
    {1025, ControlKind::List, {182, 137, 354, 187}},
    {1029, ControlKind::Progress, {184, 331, 187, 9}},
    {1022, ControlKind::RightText, {372, 332, 45, 10}},
    {1023, ControlKind::CentredText, {423, 332, 15, 10}},
    {1024, ControlKind::LeftText, {444, 332, 195, 10}},
    {1019, ControlKind::RightText, {17, 362, 283, 10}},
    {1020, ControlKind::CentredText, {301, 362, 25, 10}},
    {1021, ControlKind::LeftText, {327, 362, 20, 10}},
};
constexpr ControlPlacement kMain131[] = {
    {1000, ControlKind::DefaultButton, {371, 300, 43, 16}},
    {1001, ControlKind::Button, {303, 300, 43, 16}},
    {1002, ControlKind::Button, {397, 0, 18, 17}},
    {1030, ControlKind::Button, {377, 0, 18, 17}},
    {1003, ControlKind::Button, {10, 100, 126, 14}},
    {1004, ControlKind::Button, {22, 115, 117, 14}},
    {1005, ControlKind::Button, {22, 129, 101, 14}},
    {1006, ControlKind::Button, {16, 119, 6, 6}},
    {1007, ControlKind::Button, {16, 133, 6, 6}},
    {1008, ControlKind::Button, {124, 129, 14, 14}},
    {1009, ControlKind::Button, {17, 143, 124, 18}},
    {1010, ControlKind::Button, {17, 161, 124, 18}},
    {1011, ControlKind::Button, {17, 179, 124, 18}},
    {1012, ControlKind::Button, {17, 197, 124, 18}},
    {1013, ControlKind::Button, {17, 215, 124, 18}},
    {1014, ControlKind::Button, {17, 233, 124, 18}},
    {1016, ControlKind::LeftText, {76, 35, 354, 15}},
    {1017, ControlKind::LeftText, {15, 56, 402, 10}},
    {1018, ControlKind::LeftText, {15, 67, 402, 30}},
    {1028, ControlKind::CentredText, {143, 101, 152, 13}},
    {1027, ControlKind::CentredText, {298, 101, 51, 13}},
    {1026, ControlKind::CentredText, {352, 101, 63, 13}},
    {1025, ControlKind::List, {141, 115, 276, 158}},
    {1029, ControlKind::Progress, {141, 279, 138, 9}},
    {1022, ControlKind::RightText, {280, 279, 41, 10}},
    {1023, ControlKind::CentredText, {322, 279, 12, 10}},
    {1024, ControlKind::LeftText, {335, 279, 95, 10}},
    {1019, ControlKind::RightText, {11, 302, 227, 8}},
    {1020, ControlKind::CentredText, {239, 302, 25, 8}},
    {1021, ControlKind::LeftText, {266, 303, 15, 8}},
};

constexpr ControlPlacement kSplash106[] = {{kIdcSplashText, ControlKind::CentredText, {0, 131, 199, 21}}};
constexpr ControlPlacement kSplash107[] = {{kIdcSplashText, ControlKind::CentredText, {0, 158, 233, 21}}};
constexpr ControlPlacement kSplash108[] = {{kIdcSplashText, ControlKind::CentredText, {0, 107, 169, 18}}};
constexpr ControlPlacement kSplash109[] = {{kIdcSplashText, ControlKind::CentredText, {0, 127, 199, 21}}};
constexpr ControlPlacement kSplash132[] = {{kIdcSplashText, ControlKind::CentredText, {0, 105, 154, 18}}};

constexpr DialogRect kSmallMain{0, 0, 488, 358};
constexpr DialogRect kLargeMain{0, 0, 646, 472};

// Main windows first, then the splashes.
const DialogTemplateLayout kLayouts[] = {
    {102, kSmallMain, kMain102},
    {103, kSmallMain, kMain103},
    {104, kLargeMain, kMain104},
    {105, kLargeMain, kMain105},
    {131, kLargeMain, kMain131},
    {106, {0, 0, 199, 177}, kSplash106},
    {107, {0, 0, 233, 210}, kSplash107},
    {108, {0, 0, 170, 144}, kSplash108},
    {109, {0, 0, 200, 170}, kSplash109},
    {132, {0, 0, 199, 172}, kSplash132},
};

const DialogTemplateLayout& LayoutOf(int templateId) {
  for (const DialogTemplateLayout& layout : kLayouts) {
    if (layout.templateId == templateId) return layout;
  }
  return kLayouts[0];  // every variant names a template above
}

int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

}  // namespace

const DialogTemplateLayout& MainDialogLayout(const DisplayVariant& variant) { return LayoutOf(variant.dialogTemplate); }

const DialogTemplateLayout& SplashDialogLayout(const DisplayVariant& variant) {
  return LayoutOf(variant.splashTemplate);
}

std::span<const DialogTemplateLayout> AllDialogLayouts() { return kLayouts; }

DialogBaseUnits BaseUnitsFor(const DisplayVariant& variant) {
  // The dialog font of 8 points: 6 x 13 pixels at 96 dots per inch, 7 x 16 at
  // 120, 9 x 19 at 144. Variants 4 and 5 stand for every other density and
  // keep the 96-dot figures, as their skins are drawn for them.
  switch (variant.number) {
    case 1:
      return {9, 19};
    case 2:
    case 3:
      return {7, 16};
    default:
      return {6, 13};
  }
}

DialogRect ToPixels(const DialogRect& units, DialogBaseUnits base) {
  return {Scale(units.x, base.x, 4), Scale(units.y, base.y, 8), Scale(units.width, base.x, 4),
          Scale(units.height, base.y, 8)};
}

DialogRect ControlPixels(const DisplayVariant& variant, int controlId) {
  for (const ControlPlacement& control : MainDialogLayout(variant).controls) {
    if (control.id == controlId) return ToPixels(control.units, BaseUnitsFor(variant));
  }
  return {};
}

}  // namespace quorvel
