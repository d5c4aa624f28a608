// TEMPORARY: a private copy of the version and date comparisons so that the
// application probe can be built and tested before their own implementation
// arrives on this branch. Drop this file when version_compare.cpp lands.
#include <string>
#include <vector>

#include "catalog/item.h"
#include "catalog/value_rule.h"
#include "log/log.h"
#include "probe/version_compare.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

bool SameNumbers(const std::vector<int>& a, const std::vector<int>& b) { return !a.empty() && a == b; }

std::vector<std::wstring> ListParts(const std::wstring& text, wchar_t delimiter) {
  std::vector<std::wstring> parts;
  SplitByDelimiter(parts, text, delimiter);
  return parts;
}

// 2 when the catalog's number is greater, 3 when smaller, 0 when equal.
int CompareNumbers(const std::wstring& ini, const std::wstring& machine) {
  const int a = ParseDecimalInt(ini);
  const int b = ParseDecimalInt(machine);
  if (a > b) return VER_COMPARE_INI_NEWER;
  if (a < b) return VER_COMPARE_REGISTRY_NEWER;
  return 0;
}

}  // namespace

bool SplitString2IntVector(std::vector<int>& out, const wchar_t* text, const wchar_t* separators) {
  if (text == nullptr || separators == nullptr) {
    DebugTrace(0, L"!lpctszStr || !lpctszToken", L"SplitString2IntVector", true);
    return false;
  }
  out.clear();
  const std::wstring source(text);
  const std::wstring seps(separators);
  size_t pos = 0;
  while (pos < source.size()) {
    const size_t begin = source.find_first_not_of(seps, pos);
    if (begin == std::wstring::npos) break;
    size_t end = source.find_first_of(seps, begin);
    if (end == std::wstring::npos) end = source.size();
    out.push_back(ParseDecimalInt(std::wstring_view(source).substr(begin, end - begin)));
    pos = end;
  }
  return true;
}

bool CompareVerAndDate(const wchar_t* version, const wchar_t* iniVersion, const wchar_t* date, const wchar_t* iniDate) {
  bool versionsEqual = false;
  if (version == nullptr || iniVersion == nullptr) {
    DebugTrace(0, L"!(lpctszVer && lpctszIniVer)", L"CompareVerAndDate", true);
  } else {
    std::vector<int> a;
    std::vector<int> b;
    if (!SplitString2IntVector(a, version, L".") || !SplitString2IntVector(b, iniVersion, L".")) {
      DebugTrace(0, L"SplitString2IntVector (Version) failed", L"CompareVerAndDate", true);
    } else {
      versionsEqual = SameNumbers(a, b);
    }
  }
  if (date == nullptr || iniDate == nullptr) {
    DebugTrace(0, L"!(lpctszDate && lpctszIniDate)", L"CompareVerAndDate", true);
    return versionsEqual;
  }
  std::vector<int> a;
  std::vector<int> b;
  if (!SplitString2IntVector(a, date, L"-") || !SplitString2IntVector(b, iniDate, L"-")) {
    DebugTrace(0, L"SplitString2IntVector (Date) failed", L"CompareVerAndDate", true);
    return false;
  }
  return versionsEqual && SameNumbers(a, b);
}

int CompareIniVersionOrDateNewer(const std::wstring& iniVersion, const std::wstring& iniDate,
                                 const std::wstring& machineVersion, const std::wstring& machineDate) {
  const auto iniParts = ListParts(iniVersion, L'.');
  const auto machineParts = ListParts(machineVersion, L'.');
  if (iniParts.size() != machineParts.size()) return VER_COMPARE_ERROR;
  for (size_t i = 0; i < iniParts.size(); ++i) {
    if (const int order = CompareNumbers(iniParts[i], machineParts[i])) return order;
  }
  if (machineDate.empty()) return VER_COMPARE_SAME;
  const auto iniDateParts = ListParts(iniDate, L'-');
  const auto machineDateParts = ListParts(machineDate, L'-');
  if (iniDateParts.size() != machineDateParts.size() || iniDateParts.size() < 3) return VER_COMPARE_ERROR;
  for (const size_t i : {size_t{2}, size_t{0}, size_t{1}}) {  // year, month, day
    if (const int order = CompareNumbers(iniDateParts[i], machineDateParts[i])) return order;
  }
  return VER_COMPARE_SAME;
}

}  // namespace quorvel
