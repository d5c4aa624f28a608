#include "medium/medium_command_line.h"

#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring_view FilePart(std::wstring_view path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// A switch word: "/word" or "-word", any case.
bool IsSwitch(std::wstring_view token, std::wstring_view word) {
  return token.size() == word.size() + 1 && (token[0] == L'/' || token[0] == L'-') &&
         EqualsNoCase(token.substr(1), word);
}

// The digits of a positive number that fits 32 bits; 0 when text is not one.
uint32_t ParseNumber(std::wstring_view digits) {
  if (digits.empty() || digits.size() > 10) return 0;
  uint64_t value = 0;
  for (wchar_t c : digits) {
    if (!IsDigit(c)) return 0;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
  }
  return value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
}

const wchar_t kCheckUsage[] = L"expected /check followed by the update number, for example /check 938596";

}  // namespace

FirstToken SplitFirstToken(std::wstring_view line) {
  FirstToken result;
  size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos == line.size()) {
    result.error = L"the command line is empty";
    return result;
  }
  size_t end;
  if (line[pos] == L'"') {
    const size_t close = line.find(L'"', pos + 1);
    if (close == std::wstring_view::npos) {
      result.error = FormatW(L"the quote before \"%ls\" is never closed", std::wstring(line.substr(pos + 1)).c_str());
      return result;
    }
    result.token = line.substr(pos + 1, close - pos - 1);
    if (result.token.empty()) {
      result.error = L"the quotes at the start of the command line hold nothing";
      return result;
    }
    end = close + 1;
  } else {
    end = pos;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    result.token = line.substr(pos, end - pos);
  }
  while (end < line.size() && IsBlank(line[end])) ++end;
  result.rest = line.substr(end);
  return result;
}

bool NamesProgram(std::wstring_view token, std::wstring_view ownFileName) {
  const std::wstring_view file = FilePart(token);
  if (file.empty()) return false;
  if (EqualsNoCase(file, ownFileName)) return true;
  return EqualsNoCase(std::wstring(file) + L".exe", ownFileName);
}

std::wstring ArgumentsOf(std::wstring_view commandLine, std::wstring_view ownFileName) {
  const FirstToken first = SplitFirstToken(commandLine);
  if (!first.error.empty() || !NamesProgram(first.token, ownFileName)) return std::wstring(commandLine);
  return first.rest;
}

std::wstring ProgramOfRunValue(std::wstring_view value) {
  const std::wstring_view trimmed = TrimWhiteView(value);
  if (trimmed.empty() || trimmed.front() != L'"') return std::wstring(trimmed);
  const FirstToken first = SplitFirstToken(trimmed);
  return first.error.empty() ? first.token : std::wstring(trimmed);
}

CheckRequest ParseCheckArguments(std::wstring_view arguments) {
  CheckRequest request;
  const FirstToken verb = SplitFirstToken(arguments);
  if (!verb.error.empty()) {
    request.error = verb.error + L"; " + kCheckUsage;
    return request;
  }
  if (!IsSwitch(verb.token, L"check")) {
    request.error = FormatW(L"unknown argument \"%ls\"; %ls", verb.token.c_str(), kCheckUsage);
    return request;
  }
  const FirstToken number = SplitFirstToken(verb.rest);
  if (!number.error.empty()) {
    request.error = FormatW(L"no update number after /check (%ls); %ls", number.error.c_str(), kCheckUsage);
    return request;
  }
  std::wstring_view digits = number.token;
  if (digits.size() > 2 && EqualsNoCase(digits.substr(0, 2), L"KB")) digits.remove_prefix(2);
  request.number = ParseNumber(digits);
  if (request.number == 0) {
    request.error = FormatW(L"\"%ls\" is not an update number (digits, optionally after KB)", number.token.c_str());
    return request;
  }
  if (!TrimWhite(number.rest).empty()) {
    request.number = 0;
    request.error = FormatW(L"unexpected text \"%ls\" after the update number", number.rest.c_str());
  }
  return request;
}

DriverHookRequest ParseDriverHookArguments(std::wstring_view arguments) {
  DriverHookRequest request;
  const FirstToken verb = SplitFirstToken(arguments);
  if (!verb.error.empty()) {
    request.error = verb.error + L"; expected /delete or /create";
    return request;
  }
  if (IsSwitch(verb.token, L"delete")) {
    request.verb = DriverHookVerb::kDelete;
  } else if (IsSwitch(verb.token, L"create")) {
    request.verb = DriverHookVerb::kCreate;
  } else {
    request.error = FormatW(L"unknown argument \"%ls\"; expected /delete or /create", verb.token.c_str());
    return request;
  }
  if (!TrimWhite(verb.rest).empty()) {
    request.verb = DriverHookVerb::kNone;
    request.error = FormatW(L"unexpected text \"%ls\" after %ls", verb.rest.c_str(), verb.token.c_str());
  }
  return request;
}

bool IsHotfixIdentifier(std::wstring_view name, uint32_t number) {
  size_t prefix;
  if (name.size() > 2 && EqualsNoCase(name.substr(0, 2), L"KB")) {
    prefix = 2;
  } else if (name.size() > 1 && (name[0] == L'Q' || name[0] == L'q')) {
    prefix = 1;
  } else {
    return false;
  }
  size_t end = prefix;
  while (end < name.size() && IsDigit(name[end])) ++end;
  return end > prefix && ParseNumber(name.substr(prefix, end - prefix)) == number && number != 0;
}

bool IsServicingPackageOf(std::wstring_view name, uint32_t number) {
  const std::wstring upper = ToUpper(name);
  if (!StartsWith(upper, L"PACKAGE_")) return false;
  const size_t forAt = upper.find(L"_FOR_");
  return forAt != std::wstring::npos && IsHotfixIdentifier(std::wstring_view(name).substr(forAt + 5), number);
}

}  // namespace quorvel::medium
