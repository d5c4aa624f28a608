// The please-wait splash: a borderless picture window with the application's
// name, run modally in a thread of its own while the main window starts.
#pragma once

#include <windows.h>

#include "session/display_variant.h"

namespace quorvel::win32 {

// Runs the splash of the variant in the calling thread until its window is
// closed; returns then. The splash reads its picture and its text from the
// medium by itself (mediaRoot: the program's folder, no trailing backslash).
void RunSplash(HINSTANCE instance, const DisplayVariant& variant, const std::wstring& mediaRoot);

// Asks the splash to close, from any thread: also when its window does not
// exist yet (it then closes as soon as it opens) or is already gone.
void CloseSplashWindow();

}  // namespace quorvel::win32
