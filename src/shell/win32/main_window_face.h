// What the main window looks like: it draws the window's state (the skin, the
// bitmap buttons, the text labels, the item list and the progress bar) and
// answers the messages that are about drawing. It decides nothing: every text,
// picture, colour and tick comes from MainWindowState, which the core keeps.
#pragma once

#include <windows.h>

#include <memory>

#include "session/main_window_state.h"

namespace quorvel::win32 {

class MainWindowFace {
 public:
  MainWindowFace();
  ~MainWindowFace();
  MainWindowFace(const MainWindowFace&) = delete;
  MainWindowFace& operator=(const MainWindowFace&) = delete;

  // At the start of the dialog's initialisation, before the core runs: takes
  // over the template's 30 controls (bitmap buttons, labels, the list, the
  // progress bar) and places each at its pixel rectangle for the variant.
  void Attach(HWND dialog, MainWindowState& state);

  // The window's start-up drawing, when the core asks for it: the skin (a
  // layered, borderless window of the skin's size, centred, with the skin in
  // a memory device context) and every control as the state describes it.
  void ApplyInitUI();
  // The list's look and columns, once, before its first fill.
  void ApplyListSetup();

  // The core changed the state of one control, one row or the whole list.
  void RedrawControl(int controlId);
  void RedrawListRow(int row);
  void RedrawList();
  // Copies the skin to the window and invalidates every skinned control.
  void RedrawSkin();

  // Messages about drawing: background erase, paint, control colours, owner
  // drawing, the list's custom drawing. Returns true when the message was
  // handled, with the dialog procedure's result in *result.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // A notification of the list (WM_NOTIFY from control 1025). When the user
  // changed a row's tick, the face has written it into the list model and
  // redrawn the row; returns true for every click on the list, after which the
  // window lets the core react to it.
  bool OnListNotify(const NMHDR& header, LRESULT* result);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quorvel::win32
