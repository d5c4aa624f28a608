// The version and date comparisons on any four texts (catalog version,
// catalog date, machine version, machine date, one per line), with the
// orderings they must keep whatever the texts are.
#include <cstdlib>

#include "fuzz_support.h"
#include "probe/version_compare.h"

using namespace quorvel;

namespace {

constexpr int kError = 0, kSame = 1, kIniNewer = 2, kRegistryNewer = 3;

bool HasParts(const std::wstring& text, const wchar_t* separators) {
  std::vector<int> parts;
  return SplitString2IntVector(parts, text.c_str(), separators) && !parts.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FreshMachine machine;  // the comparisons trace through the platform
  const auto f = fuzz::WideFields(data, size, 4);
  const std::wstring &iniVersion = f[0], &iniDate = f[1], &machineVersion = f[2], &machineDate = f[3];

  const int forward = CompareIniVersionOrDateNewer(iniVersion, iniDate, machineVersion, machineDate);
  if (forward < kError || forward > kRegistryNewer) std::abort();
  // With a date on both sides the comparison is an ordering: swapping the
  // sides swaps newer and older and keeps same and error.
  if (!iniDate.empty() && !machineDate.empty()) {
    const int backward = CompareIniVersionOrDateNewer(machineVersion, machineDate, iniVersion, iniDate);
    const int mirrored[] = {kError, kSame, kRegistryNewer, kIniNewer};
    if (backward != mirrored[forward]) std::abort();
  }
  // Equality: a text equals itself exactly when it has a part to compare.
  if (CompareVerAndDate(iniVersion.c_str(), iniVersion.c_str(), iniDate.c_str(), iniDate.c_str()) !=
      (HasParts(iniVersion, L".") && HasParts(iniDate, L"-"))) {
    std::abort();
  }
  CompareVerAndDate(iniVersion.c_str(), machineVersion.c_str(), nullptr, machineDate.c_str());
  std::vector<int> parts;
  SplitString2IntVector(parts, machineDate.c_str(), iniDate.c_str());
  return 0;
}
