// The worker's usual record of an event: a notify trace and a main-log line.
#pragma once

#include <string>

#include "log/log.h"

namespace quorvel {

inline constexpr wchar_t kWorkerSource[] = L"FirstThreadProc";

inline void WorkerEvent(const std::wstring& text) { LogEvent(kWorkerSource, text); }

}  // namespace quorvel
