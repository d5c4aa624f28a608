// Helpers of the Wine tests of the medium's programs and the resume stub.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::winetest {

// A path of the build machine as the programs under Wine see it (drive Z:).
std::wstring FromBuildPath(const char* linuxPath);

// The built sample medium, the stub, Quorvel.exe and the recording child.
std::wstring BuiltMedium();
std::wstring BuiltStub();
std::wstring BuiltRecordChild();
// The program that runs CreateStartsProcess from the folder of its copy.
std::wstring BuiltStartsDriver();

bool CopyInto(const std::wstring& from, const std::wstring& to);
std::string ReadBytes(const std::wstring& path);
bool DeleteIfPresent(const std::wstring& path);

// The lines of a UTF-16LE log with byte-order mark, without time prefixes
// ("[YYYY/MM/DD hh:mm:ss]\t"); empty when the file is missing or has no mark.
std::vector<std::wstring> LogBodies(const std::wstring& path);
size_t CountLines(const std::vector<std::wstring>& bodies, const std::wstring& line);
bool AnyLineContains(const std::vector<std::wstring>& bodies, const std::wstring& part);

std::wstring WindowsFolder();

// The lines the recording child wrote (its command line, then its current
// folder); empty when it wrote nothing.
std::vector<std::wstring> RecordedLines(const std::wstring& path);

// A fresh folder under the temporary folder whose name holds a blank, removed
// with its files when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& path() const { return path_; }  // with a trailing backslash

 private:
  std::wstring path_;
};

// A started process, ended by force if the test has not waited for its end.
class Started {
 public:
  Started(const std::wstring& application, const std::wstring& commandLine);
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  bool ok() const { return process_ != nullptr; }
  // True with the exit code when the process ended within the limit.
  bool Wait(DWORD milliseconds, DWORD* exitCode);
  bool Running();

 private:
  HANDLE process_ = nullptr;
};

// Runs a program with exactly this application name and command line and
// waits for it; false when it could not start or outlived the limit.
bool RunToEnd(const std::wstring& application, const std::wstring& commandLine, DWORD* exitCode,
         DWORD milliseconds = 120000);

// Waits until the file exists and is not empty, at most the limit.
bool WaitForFile(const std::wstring& path, DWORD milliseconds);

// Registry values and keys in HKEY_LOCAL_MACHINE, in a view (0,
// KEY_WOW64_32KEY or KEY_WOW64_64KEY).
bool SetString(const std::wstring& key, const std::wstring& name, const std::wstring& text, REGSAM view);
bool SetDword(const std::wstring& key, const std::wstring& name, DWORD value, REGSAM view);
bool CreateKey(const std::wstring& key, REGSAM view);
void DeleteTree(const std::wstring& key, REGSAM view);
bool KeyExists(const std::wstring& key, REGSAM view);
bool ReadString(const std::wstring& key, const std::wstring& name, REGSAM view, std::wstring* text);
void DeleteValue(const std::wstring& key, const std::wstring& name, REGSAM view);

}  // namespace quorvel::winetest
