// Reading the command lines of the medium's programs. The installer starts
// them with a command line that has no program path in front and begins with
// a blank (" /check 938596", ` "X:\I386\MvShell.exe" "P" -s`); started from a
// console or Explorer the line begins with the program's own path instead.
// The C runtime's argv would take the first word for the program's path in
// both cases, so the programs read GetCommandLineW and parse it here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::medium {

// Exit code for a command line a program cannot use (ERROR_INVALID_PARAMETER).
inline constexpr uint32_t kExitBadArguments = 87;

struct FirstToken {
  std::wstring token;  // without its quotes
  std::wstring rest;   // verbatim, from the first character after the blanks that follow the token
  std::wstring error;  // what is wrong with the line; empty when nothing is
};

// Blanks (spaces and tabs) before the token are skipped. A token that starts
// with a double quote ends at the next double quote; any other ends at the
// next blank. Errors: no token at all, a quote that is never closed, an empty
// quoted token.
FirstToken SplitFirstToken(std::wstring_view line);

// True when token (a path, quoted or not) names the file ownFileName: the
// file parts are equal without regard to case, or equal once ".exe" is put
// after a token without it.
bool NamesProgram(std::wstring_view token, std::wstring_view ownFileName);

// The program's arguments: the command line without the program's own path
// when one stands first; otherwise the whole line.
std::wstring ArgumentsOf(std::wstring_view commandLine, std::wstring_view ownFileName);

// The program a Run value names: the quoted first word when the value begins
// with a quote (as the installer writes it), else the whole value, blanks and
// all (as older versions wrote it, unquoted); blanks around it dropped.
std::wstring ProgramOfRunValue(std::wstring_view value);

// Kbprobe.exe: "/check N" (also "-check", any case). N is the update number,
// digits, optionally after "KB". error says what is wrong.
struct CheckRequest {
  uint32_t number = 0;
  std::wstring error;
};
CheckRequest ParseCheckArguments(std::wstring_view arguments);

// MvInsDrv.exe: "/delete" or "/create" (also with "-", any case).
enum class DriverHookVerb { kNone, kDelete, kCreate };
struct DriverHookRequest {
  DriverHookVerb verb = DriverHookVerb::kNone;
  std::wstring error;
};
DriverHookRequest ParseDriverHookArguments(std::wstring_view arguments);

// True when name is the identifier of update number: "KB" or "Q" (any case),
// then exactly those digits, then the end or a character that is not a digit
// ("KB938596", "KB938596-v2", "Q312345"). "KB9385960" is another update.
bool IsHotfixIdentifier(std::wstring_view name, uint32_t number);

// True when name is a servicing package of the update, as Windows Vista and
// later name them ("Package_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0",
// "Package_2_for_KB2533623~...").
bool IsServicingPackageOf(std::wstring_view name, uint32_t number);

}  // namespace quorvel::medium
