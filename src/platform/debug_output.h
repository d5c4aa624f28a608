#pragma once

#include <string>

namespace quorvel {

// The debugger output channel (OutputDebugString on Windows).
class DebugOutput {
 public:
  virtual ~DebugOutput() = default;
  virtual void Write(const std::wstring& text) = 0;
};

}  // namespace quorvel
