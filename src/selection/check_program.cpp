#include "selection/check_program.h"

#include "catalog/runtime_keys.h"
#include "launch/launchers.h"
#include "log/log.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"PutCtrlListItemIntoList";

void Trace(const std::wstring& text) { DebugTrace(0, text, kSource, true); }

}  // namespace

void MoreCheckIfRun(const std::wstring& mediaRoot, CItem& item) {
  const std::wstring value = ReadRuntimeItemKey(mediaRoot, item.m_nItemNo, L"MoreCheckIfRun");
  if (value.empty()) return;
  const std::wstring section = FormatW(L"Item_%d", item.m_nItemNo);
  LogEvent(kSource, FormatW(L"[PutCtrlListItemIntoList] %ls - MoreCheckIfRun is %ls.", section.c_str(), value.c_str()));

  // The catalog writes the value with its leading backslash.
  const std::wstring program = mediaRoot + value;
  if (!Sys().files->Exists(program)) {
    LogEvent(kSource,
             FormatW(L"[PutCtrlListItemIntoList] MoreCheckIfRun file (%ls) not exist! Do nothing!", program.c_str()));
    return;
  }
  Trace(L"PutCtrlListItemIntoList - prepare to run MoreCheckIfRun file!");
  if (!CreateNormalProcess(L"", program.c_str())) {
    Trace(L"CreateNormalProcess (MoreCheckIfRun) failed");
    return;
  }
  LogEvent(kSource, FormatW(L"[PutCtrlListItemIntoList] %ls - MoreCheckIfRun result is %d.", section.c_str(),
                            static_cast<int>(g_dwLastExitCode)));
  if (g_dwLastExitCode == 0) {
    Trace(L"MoreCheckIfRun not pass! Not show!");
    item.m_bIsDeviceExist = false;
  }
}

}  // namespace quorvel
