// The command-line reading of the medium's programs on any line (the first
// line of the input; the second is the program's own file name), with what
// must hold whatever the line is.
#include <cstdlib>

#include "fuzz_support.h"
#include "medium/medium_command_line.h"

using namespace quorvel;
using namespace quorvel::medium;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::WideFields(data, size, 2);
  const std::wstring &line = f[0], &ownName = f[1];

  const FirstToken first = SplitFirstToken(line);
  if (first.error.empty() && first.token.empty()) std::abort();  // a usable line has a token
  if (first.rest.size() > line.size()) std::abort();
  NamesProgram(first.token, ownName);

  const std::wstring arguments = ArgumentsOf(line, ownName);
  if (arguments.size() > line.size()) std::abort();

  const CheckRequest check = ParseCheckArguments(arguments);
  // A check request that reads is one for an update the identifiers name.
  if (check.error.empty() && !IsHotfixIdentifier(L"KB" + std::to_wstring(check.number), check.number)) std::abort();
  ParseDriverHookArguments(arguments);
  IsHotfixIdentifier(line, check.number);
  IsServicingPackageOf(line, check.number);
  return 0;
}
