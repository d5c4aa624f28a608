// The registry values the restart and resume code writes and reads back, as
// the bytes the registry port carries, and a key that is closed on every path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace quorvel {

// A key handle of the installed platform's registry, closed when it goes.
class ScopedRegKey {
 public:
  ScopedRegKey() = default;
  ~ScopedRegKey();
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;

  // RegOpenKeyExW / RegCreateKeyExW into this holder; the result is the
  // system's error code.
  uint32_t Open(RegRoot root, const std::wstring& subKey, uint32_t access);
  uint32_t Create(RegRoot root, const std::wstring& subKey, uint32_t access);
  void Close();
  RegHandle get() const { return handle_; }

 private:
  RegHandle handle_ = 0;
};

// REG_SZ data: UTF-16LE with its terminating null.
std::string RegTextBytes(const std::wstring& text);
// The text of REG_SZ data, up to its first null character.
std::wstring RegTextFrom(const std::string& bytes);
// REG_DWORD data, little-endian.
std::string RegDwordBytes(uint32_t value);
// Up to four bytes of data as a little-endian number, as a DWORD buffer takes them.
uint32_t RegDwordFrom(const std::string& bytes);

}  // namespace quorvel
