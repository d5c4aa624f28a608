// A fresh folder per test in the system's temp folder, removed afterwards, and
// file helpers that go around the ports under test (std::filesystem and
// fstreams), so that a port is never checked only against itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::wine_tests {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder as a Windows path, without a trailing backslash.
  const std::wstring& Path() const { return path_; }
  // path_ + "\\" + relative.
  std::wstring operator/(std::wstring_view relative) const;

 private:
  std::wstring path_;
};

void WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);
bool IsFolder(const std::wstring& path);

// Last write time, as Windows keeps it, in 100 ns units.
void SetLastWrite(const std::wstring& path, unsigned long long fileTime);

}  // namespace quorvel::wine_tests
