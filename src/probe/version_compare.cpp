#include "probe/version_compare.h"

#include "records/item.h"
#include "catalog/value_rule.h"
#include "log/log.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

void Notify(const wchar_t* source, const wchar_t* subject) { DebugTrace(0, subject, source, true); }

// Both texts split into the same number of parts, at least one, all equal.
bool SameNumbers(const wchar_t* a, const wchar_t* b, const wchar_t* separators, const wchar_t* failure) {
  std::vector<int> left;
  std::vector<int> right;
  if (!SplitString2IntVector(left, a, separators) || !SplitString2IntVector(right, b, separators)) {
    Notify(L"CompareVerAndDate", failure);
    return false;
  }
  return !left.empty() && left == right;
}

// Views of the text: the parts are only read as numbers.
std::vector<std::wstring_view> Parts(const std::wstring& text, wchar_t delimiter) {
  std::vector<std::wstring_view> parts;
  SplitByDelimiter(parts, std::wstring_view(text), delimiter);
  return parts;
}

// 2 when the catalog's number is greater, 3 when it is smaller, 0 when equal.
int Order(std::wstring_view iniPart, std::wstring_view machinePart) {
  const int ini = ParseDecimalInt(iniPart);
  const int machine = ParseDecimalInt(machinePart);
  if (ini > machine) return VER_COMPARE_INI_NEWER;
  if (ini < machine) return VER_COMPARE_REGISTRY_NEWER;
  return 0;
}

}  // namespace

bool SplitString2IntVector(std::vector<int>& out, const wchar_t* text, const wchar_t* separators) {
  if (text == nullptr || separators == nullptr) {
    Notify(L"SplitString2IntVector", L"!lpctszStr || !lpctszToken");
    return false;
  }
  out.clear();
  const std::wstring_view whole(text);
  size_t pos = 0;
  while (pos < whole.size()) {
    const size_t begin = whole.find_first_not_of(separators, pos);
    if (begin == std::wstring_view::npos) break;
    size_t end = whole.find_first_of(separators, begin);
    if (end == std::wstring_view::npos) end = whole.size();
    out.push_back(ParseDecimalInt(whole.substr(begin, end - begin)));
    pos = end;
  }
  return true;
}

bool CompareVerAndDate(const wchar_t* version, const wchar_t* iniVersion, const wchar_t* date, const wchar_t* iniDate) {
  bool versionsEqual = false;
  if (version == nullptr || iniVersion == nullptr) {
    Notify(L"CompareVerAndDate", L"!(lpctszVer && lpctszIniVer)");
  } else {
    versionsEqual = SameNumbers(version, iniVersion, L".", L"SplitString2IntVector (Version) failed");
  }
  if (date == nullptr || iniDate == nullptr) {
    Notify(L"CompareVerAndDate", L"!(lpctszDate && lpctszIniDate)");
    return versionsEqual;
  }
  const bool datesEqual = SameNumbers(date, iniDate, L"-", L"SplitString2IntVector (Date) failed");
  return versionsEqual && datesEqual;
}

int CompareIniVersionOrDateNewer(const std::wstring& iniVersion, const std::wstring& iniDate,
                                 const std::wstring& machineVersion, const std::wstring& machineDate) {
  const std::vector<std::wstring_view> iniParts = Parts(iniVersion, L'.');
  const std::vector<std::wstring_view> machineParts = Parts(machineVersion, L'.');
  if (iniParts.size() != machineParts.size()) return VER_COMPARE_ERROR;
  for (size_t i = 0; i < iniParts.size(); ++i) {
    if (const int order = Order(iniParts[i], machineParts[i]); order != 0) return order;
  }
  if (machineDate.empty()) return VER_COMPARE_SAME;

  // Dates are month-day-year, as the system writes a driver's date; the year
  // decides first, then the month, then the day.
  const std::vector<std::wstring_view> iniDateParts = Parts(iniDate, L'-');
  const std::vector<std::wstring_view> machineDateParts = Parts(machineDate, L'-');
  if (iniDateParts.size() != machineDateParts.size() || iniDateParts.size() < 3) return VER_COMPARE_ERROR;
  for (const size_t i : {size_t{2}, size_t{0}, size_t{1}}) {
    if (const int order = Order(iniDateParts[i], machineDateParts[i]); order != 0) return order;
  }
  return VER_COMPARE_SAME;
}

}  // namespace quorvel
