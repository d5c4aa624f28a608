// The resource script's dialog templates and the layout table the window
// places its controls by must agree control for control.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "session/dialog_layout.h"

namespace quorvel {
namespace {

struct ScriptControl {
  std::string statement;  // DEFPUSHBUTTON, PUSHBUTTON, LTEXT, CTEXT, RTEXT or CONTROL
  std::string windowClass;
  DialogRect units;
};

struct ScriptDialog {
  DialogRect size;
  std::map<int, ScriptControl> controls;
};

std::map<int, ScriptDialog> ReadDialogs() {
  std::ifstream file(QUORVEL_SOURCE_DIR "/src/shell/win32/dialogs.rc");
  std::stringstream text;
  text << file.rdbuf();
  const std::regex dialog(R"(^(\d+) DIALOGEX 0, 0, (\d+), (\d+))");
  const std::regex control(
      R"re(^\s+(DEFPUSHBUTTON|PUSHBUTTON|LTEXT|CTEXT|RTEXT|CONTROL)\s+"[^"]*", (\d+),(?: "([^"]+)", [^,]+,)? (\d+), (\d+), (\d+), (\d+)\s*$)re");
  std::map<int, ScriptDialog> dialogs;
  ScriptDialog* current = nullptr;
  std::string line;
  while (std::getline(text, line)) {
    std::smatch m;
    if (std::regex_search(line, m, dialog)) {
      current = &dialogs[std::stoi(m[1])];
      current->size = {0, 0, std::stoi(m[2]), std::stoi(m[3])};
    } else if (current != nullptr && std::regex_match(line, m, control)) {
      current->controls[std::stoi(m[2])] = {m[1], m[3],
                                            {std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])}};
    }
  }
  return dialogs;
}

std::string StatementFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::DefaultButton:
      return "DEFPUSHBUTTON";
    case ControlKind::Button:
      return "PUSHBUTTON";
    case ControlKind::LeftText:
      return "LTEXT";
    case ControlKind::CentredText:
      return "CTEXT";
    case ControlKind::RightText:
      return "RTEXT";
    default:
      return "CONTROL";
  }
}

TEST(DialogTemplatesTest, EveryTemplatePlacesTheControlsOfTheLayoutTable) {
  const std::map<int, ScriptDialog> dialogs = ReadDialogs();
  ASSERT_EQ(dialogs.size(), AllDialogLayouts().size());
  for (const DialogTemplateLayout& layout : AllDialogLayouts()) {
    SCOPED_TRACE(layout.templateId);
    const auto found = dialogs.find(layout.templateId);
    ASSERT_NE(found, dialogs.end());
    EXPECT_EQ(found->second.size, layout.size);
    EXPECT_EQ(found->second.controls.size(), layout.controls.size());
    for (const ControlPlacement& control : layout.controls) {
      SCOPED_TRACE(control.id);
      const auto script = found->second.controls.find(control.id);
      ASSERT_NE(script, found->second.controls.end());
      EXPECT_EQ(script->second.units, control.units);
      EXPECT_EQ(script->second.statement, StatementFor(control.kind));
      const std::string expectedClass = control.kind == ControlKind::List       ? "SysListView32"
                                        : control.kind == ControlKind::Progress ? "msctls_progress32"
                                                                                : "";
      EXPECT_EQ(script->second.windowClass, expectedClass);
    }
  }
}

TEST(DialogLayoutTest, MainWindowsHaveThirtyControlsAndSplashesOne) {
  for (const int dpi : {96, 120, 144}) {
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1280, 800}}) {
      const DisplayVariant& variant = ChooseDisplayVariant(dpi, dpi, width, height);
      EXPECT_EQ(MainDialogLayout(variant).controls.size(), 30u) << variant.number;
      EXPECT_EQ(SplashDialogLayout(variant).controls.size(), 1u) << variant.number;
    }
  }
}

TEST(DialogLayoutTest, ControlsLandOnTheSamePixelsInEveryLayoutOfASize) {
  // The skin is one picture per size: the list must meet it within a few
  // pixels whichever density chose the layout.
  const DialogRect small = ControlPixels(ChooseDisplayVariant(96, 96, 1280, 800), 1025);
  const DialogRect smallDpi = ControlPixels(ChooseDisplayVariant(120, 120, 1280, 800), 1025);
  const DialogRect large = ControlPixels(ChooseDisplayVariant(96, 96, 1366, 768), 1025);
  const DialogRect largeDpi = ControlPixels(ChooseDisplayVariant(120, 120, 1366, 768), 1025);
  const DialogRect largeBig = ControlPixels(ChooseDisplayVariant(144, 144, 1366, 768), 1025);
  EXPECT_EQ(small, (DialogRect{240, 208, 468, 284}));
  EXPECT_EQ(large, (DialogRect{318, 273, 620, 375}));
  for (const auto& [a, b] : {std::pair{small, smallDpi}, std::pair{large, largeDpi}, std::pair{large, largeBig}}) {
    EXPECT_LE(std::abs(a.x - b.x), 4);
    EXPECT_LE(std::abs(a.y - b.y), 4);
    EXPECT_LE(std::abs(a.width - b.width), 6);
    EXPECT_LE(std::abs(a.height - b.height), 6);
  }
  EXPECT_EQ(ControlPixels(ChooseDisplayVariant(96, 96, 1280, 800), 4242), DialogRect{});
}

}  // namespace
}  // namespace quorvel
