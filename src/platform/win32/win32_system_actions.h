// The forced restart and the program file's own resources.
#pragma once

#include "platform/resources.h"
#include "platform/shutdown.h"

namespace quorvel::win32 {

class Win32Shutdown final : public Shutdown {
 public:
  RestartAttempt RestartWithPrivilege() override;
};

// Enables SeShutdownPrivilege in the process token; the first field set is
// the error of the step that failed (see RestartAttempt). Separate so that the
// privilege can be checked without restarting.
RestartAttempt EnableShutdownPrivilege();

class Win32Resources final : public Resources {
 public:
  bool Read(const std::wstring& type, uint16_t id, std::string* bytes) override;
};

}  // namespace quorvel::win32
