// The baseboard's product through WMI over COM, one attempt per call.
#pragma once

#include "platform/wmi.h"

namespace quorvel::win32 {

class Win32Wmi final : public Wmi {
 public:
  BaseBoardQuery QueryBaseBoardProduct() override;
};

// Loads the library that serves WMI's locator class, the one COM loads at the
// first question, and keeps it for the rest of the process: a caller with
// time to spare (the window thread while the start-up waits for the medium's
// driver tool) spares the first question that wait. It asks COM nothing and
// changes no COM state; when the class is not registered it does nothing.
void LoadWmiLocatorLibrary();

}  // namespace quorvel::win32
