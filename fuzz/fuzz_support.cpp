#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>

#include "log/log.h"
#include "shell/process_reset.h"
#include "text/wide_text.h"

namespace quorvel::fuzz {

std::vector<std::wstring> WideFields(const uint8_t* data, size_t size, size_t count) {
  std::wstring text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  for (wchar_t& c : text) c = static_cast<wchar_t>(static_cast<uint32_t>(c) & 0xFFFF);
  std::vector<std::wstring> fields;
  size_t start = 0;
  while (fields.size() + 1 < count) {
    const size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) break;
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  fields.push_back(start <= text.size() ? text.substr(start) : std::wstring());
  fields.resize(count);
  return fields;
}

std::vector<std::string_view> SplitFiles(const uint8_t* data, size_t size, size_t count) {
  constexpr std::string_view kSeparator = "\n####\n";
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> files;
  size_t start = 0;
  while (files.size() + 1 < count) {
    const size_t end = all.find(kSeparator, start);
    if (end == std::string_view::npos) break;
    files.push_back(all.substr(start, end - start));
    start = end + kSeparator.size();
  }
  files.push_back(all.substr(start));
  files.resize(count);
  return files;
}

FreshMachine::FreshMachine() {
  root_ = std::filesystem::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  std::filesystem::create_directories(root_ / "C" / "Windows");
  std::filesystem::create_directories(root_ / "D");
  machine_ = std::make_unique<sim::SimMachine>(root_);
  scope_ = std::make_unique<ScopedPlatform>(machine_->platform());
  ResetLogFacility();
  ResetProcessGlobals();
}

FreshMachine::~FreshMachine() {
  scope_.reset();
  machine_.reset();
}

void FreshMachine::WriteFile(const std::wstring& windowsPath, std::string_view bytes) {
  const auto host = machine_->files.HostPath(windowsPath);
  if (!host) return;
  std::filesystem::create_directories(host->parent_path());
  std::ofstream out(*host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quorvel::fuzz
