// An open key of HKEY_LOCAL_MACHINE that is closed on every path, with the
// reads the version probes make of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace quorvel {

// Which view of the registry a key is opened in. The program is a 32-bit
// process: its default view is the 32-bit one on 64-bit Windows.
enum class RegView { Default, Wow64_64 };

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens the key under HKEY_LOCAL_MACHINE with full access; a key that is
  // missing or refuses full access leaves this closed. Closes any key held before.
  bool OpenLocalMachine(const std::wstring& subKey, RegView view);
  void Close();
  bool IsOpen() const { return open_; }

  // A value of any type read into a buffer of maxBytes and taken as text up to
  // its first null character. Empty when the key is closed, the value is
  // missing, or the value with its terminator does not fit the buffer.
  std::optional<std::wstring> ReadText(const std::wstring& name, size_t maxBytes) const;
  // A REG_DWORD value; empty when missing or of another type or size.
  std::optional<uint32_t> ReadDword(const std::wstring& name) const;
  // Names of the subkeys in enumeration order, each fitting maxChars with its
  // terminator (a longer name is passed over).
  std::vector<std::wstring> SubKeyNames(size_t maxChars) const;

 private:
  RegHandle handle_ = 0;
  bool open_ = false;
};

}  // namespace quorvel
