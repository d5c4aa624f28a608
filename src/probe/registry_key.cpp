#include "probe/registry_key.h"

#include "platform/platform.h"
#include "platform/system_errors.h"
#include "text/wide_text.h"

namespace quorvel {

bool RegistryKey::OpenLocalMachine(const std::wstring& subKey, RegView view) {
  Close();
  const uint32_t access = kKeyAllAccess | (view == RegView::Wow64_64 ? kKeyWow64_64Key : 0);
  open_ = Sys().registry->OpenKey(RegRoot::LocalMachine, subKey, access, &handle_) == kErrorSuccess;
  return open_;
}

void RegistryKey::Close() {
  if (!open_) return;
  Sys().registry->CloseKey(handle_);
  open_ = false;
}

std::optional<std::wstring> RegistryKey::ReadText(const std::wstring& name, size_t maxBytes) const {
  if (!open_) return std::nullopt;
  uint32_t type = 0;
  std::string data;
  if (Sys().registry->QueryValue(handle_, name, maxBytes, &type, &data) != kErrorSuccess) return std::nullopt;
  // The text ends at its first null code unit. Without one the buffer must
  // still have room for the terminator, or the value counts as too long.
  size_t end = 0;
  while (end + 1 < data.size() && (data[end] != '\0' || data[end + 1] != '\0')) end += 2;
  const bool terminated = end + 1 < data.size();
  if (!terminated && data.size() + 2 > maxBytes) return std::nullopt;
  return FromUtf16LE(std::string_view(data).substr(0, end));
}

std::optional<uint32_t> RegistryKey::ReadDword(const std::wstring& name) const {
  if (!open_) return std::nullopt;
  uint32_t type = 0;
  std::string data;
  if (Sys().registry->QueryValue(handle_, name, sizeof(uint32_t), &type, &data) != kErrorSuccess) return std::nullopt;
  if (type != kRegDword || data.size() != sizeof(uint32_t)) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 0; i < sizeof(uint32_t); ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << (8 * i);
  return value;
}

std::vector<std::wstring> RegistryKey::SubKeyNames(size_t maxChars) const {
  std::vector<std::wstring> names;
  if (!open_) return names;
  for (uint32_t index = 0;; ++index) {
    std::wstring name;
    const uint32_t result = Sys().registry->EnumSubKey(handle_, index, maxChars, &name);
    if (result == kErrorMoreData) continue;
    if (result != kErrorSuccess) break;
    names.push_back(name);
  }
  return names;
}

}  // namespace quorvel
