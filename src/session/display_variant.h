// The five layouts of the main window, chosen from the screen's density and size.
#pragma once

#include <string>

namespace quorvel {

struct DisplayVariant {
  int number;                   // 1..5
  const wchar_t* className;     // main window class, also the source word in its log lines
  int dialogTemplate;
  const wchar_t* splashClassName;
  int splashTemplate;
  const wchar_t* imageFolder;   // relative to the media root
  int windowWidth;
  int windowHeight;
  int dragBand;                 // pixels along the top edge that drag the window
};

// The variant for the given logical dots per inch and primary screen size.
const DisplayVariant& ChooseDisplayVariant(int dpiX, int dpiY, int screenWidth, int screenHeight);

}  // namespace quorvel
