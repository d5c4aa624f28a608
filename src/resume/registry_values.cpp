#include "resume/registry_values.h"

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {

ScopedRegKey::~ScopedRegKey() { Close(); }

uint32_t ScopedRegKey::Open(RegRoot root, const std::wstring& subKey, uint32_t access) {
  Close();
  return Sys().registry->OpenKey(root, subKey, access, &handle_);
}

uint32_t ScopedRegKey::Create(RegRoot root, const std::wstring& subKey, uint32_t access) {
  Close();
  return Sys().registry->CreateKey(root, subKey, access, &handle_);
}

void ScopedRegKey::Close() {
  if (handle_ != 0) Sys().registry->CloseKey(handle_);
  handle_ = 0;
}

std::string RegTextBytes(const std::wstring& text) { return ToUtf16LE(text) + std::string(2, '\0'); }

std::wstring RegTextFrom(const std::string& bytes) {
  std::wstring text = FromUtf16LE(std::string_view(bytes).substr(0, bytes.size() & ~static_cast<size_t>(1)));
  const size_t end = text.find(L'\0');
  if (end != std::wstring::npos) text.resize(end);
  return text;
}

std::string RegDwordBytes(uint32_t value) {
  std::string bytes(4, '\0');
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

uint32_t RegDwordFrom(const std::string& bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  }
  return value;
}

}  // namespace quorvel
