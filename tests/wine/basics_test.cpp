// The clock, error texts and system facts as the running system gives them.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/win32/win32_basics.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#include "scratch_folder.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

long long SecondsOfDay(int hour, int minute, int second) { return hour * 3600LL + minute * 60LL + second; }

TEST(Win32ClockTest, NowIsTheLocalTimeTheCRuntimeSees) {
  win32::Win32Clock clock;
  // The C runtime converts with the same time-zone settings by a separate
  // path; take the clock between two readings so a second boundary cannot
  // make the check flaky.
  const std::time_t before = std::time(nullptr);
  const LocalTime now = clock.Now();
  const std::time_t after = std::time(nullptr);
  bool matched = false;
  for (std::time_t t = before; t <= after; ++t) {
    const std::tm local = *std::localtime(&t);
    matched = matched || (local.tm_year + 1900 == now.year && local.tm_mon + 1 == now.month &&
                          local.tm_mday == now.day &&
                          SecondsOfDay(local.tm_hour, local.tm_min, local.tm_sec) ==
                              SecondsOfDay(now.hour, now.minute, now.second));
  }
  EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute
                       << ":" << now.second;
  EXPECT_GE(now.milliseconds, 0);
  EXPECT_LE(now.milliseconds, 999);
}

TEST(Win32ClockTest, SleepWaitsAndTheTickCountFollows) {
  win32::Win32Clock clock;
  const uint32_t start = clock.TickCount();
  const auto wallStart = std::chrono::steady_clock::now();
  clock.Sleep(200);
  const uint32_t ticks = clock.TickCount() - start;  // unsigned: right across a wrap too
  const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
  EXPECT_GE(wall.count(), 190);
  EXPECT_GE(ticks, 180u);  // the tick count moves in steps of up to 16 ms
  EXPECT_LT(ticks, 10000u);
}

// The texts themselves are the system's (Wine words them otherwise than
// Windows); what the log relies on is their shape and that they are whole.
TEST(Win32SystemErrorsTest, MessageTextIsTheSystemsWholeTextWithItsLineEnd) {
  win32::Win32SystemErrors errors;
  std::set<std::wstring> texts;
  for (const uint32_t code : {2u, 3u, 5u, 87u, 183u}) {
    const std::wstring text = errors.MessageText(code);
    ASSERT_GT(text.size(), 2u) << code;
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n") << code;
    EXPECT_EQ(text.find_first_of(L"\r\n"), text.size() - 2) << "one line: " << code;
    texts.insert(text);

    wchar_t fixed[512];  // the same text read into a caller's buffer
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                          LANG_USER_DEFAULT, fixed, 512, nullptr);
    EXPECT_EQ(text, std::wstring(fixed, length)) << code;
  }
  EXPECT_EQ(texts.size(), 5u) << "each code has its own text";
  EXPECT_EQ(errors.MessageText(0x2AFFFFFF), L"");  // no such message
}

TEST(Win32SystemErrorsTest, LastErrorSurvivesAskingForAMessageText) {
  win32::Win32SystemErrors errors;
  for (const uint32_t code : {0u, 2u, 183u, 0x2AFFFFFFu}) {
    errors.SetLastError(code);
    EXPECT_EQ(::GetLastError(), code);
    errors.MessageText(0x2AFFFFFF);  // a failing FormatMessage sets an error of its own
    errors.MessageText(2);
    EXPECT_EQ(errors.LastError(), code);
  }
}

TEST(Win32SystemInfoTest, ModuleFileNameIsThisTestProgram) {
  win32::Win32SystemInfo system;
  const auto module = system.ModuleFileName();
  ASSERT_TRUE(module.has_value());
  EXPECT_TRUE(EqualsNoCase(std::filesystem::path(*module).filename().wstring(), L"quorvel_wine_tests.exe")) << *module;
  EXPECT_EQ(win32::PathRootLength(*module), 3u) << *module;  // a full path with its drive
  EXPECT_TRUE(win32::Win32Files().Exists(*module));
}

TEST(Win32SystemInfoTest, FoldersAreFullExistingFolders) {
  win32::Win32SystemInfo system;
  win32::Win32Files files;
  const std::wstring windows = system.WindowsFolder();
  const std::wstring systemFolder = system.SystemFolder();
  const std::wstring temp = system.TempFolder();
  for (const auto& folder : {windows, systemFolder, temp}) {
    EXPECT_EQ(win32::PathRootLength(folder), 3u) << folder;
    EXPECT_TRUE(IsFolder(folder)) << folder;
  }
  EXPECT_TRUE(EqualsNoCase(systemFolder.substr(0, windows.size() + 1), windows + L"\\")) << systemFolder;
  EXPECT_TRUE(files.Exists(systemFolder + L"\\kernel32.dll")) << systemFolder;
  EXPECT_NE(windows.back(), L'\\');
  EXPECT_EQ(temp.back(), L'\\');
}

TEST(Win32SystemInfoTest, DecodeAnsiReadsCodePage1252) {
  ASSERT_EQ(::GetACP(), 1252u) << "these tests expect the English (United States) system locale";
  win32::Win32SystemInfo system;
  const struct {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"", L""},
      {"plain", L"plain"},
      {"\x80", L"\u20AC"},
      {"\x81\x8D\x8F\x90\x9D", L"\u0081\u008D\u008F\u0090\u009D"},  // unassigned: kept as is
      {"\x9F\xA0\xE9\xFF", L"\u0178\u00A0\u00E9\u00FF"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(system.DecodeAnsi(c.bytes), c.text);

  // Every byte, against the project's own table that the native build uses.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(system.DecodeAnsi(all), DecodeWindows1252(all));
}

}  // namespace
}  // namespace quorvel::wine_tests
