// quorvel-medium-generator: writes a synthetic medium and a machine profile of
// the sizes asked for (see synthetic_medium.h).
//
//   quorvel-medium-generator --out DIR [--items N] [--devices N] [--uninstall-keys N]
//
// DIR/medium is the medium, DIR/machine.ini the profile for quorvel-sim.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "synthetic_medium.h"

namespace {

int Usage(const char* message) {
  std::fprintf(stderr, "quorvel-medium-generator: %s\n", message);
  std::fprintf(stderr, "usage: quorvel-medium-generator --out DIR [--items N] [--devices N] [--uninstall-keys N]\n");
  return 2;
}

bool ParseCount(const char* text, int& value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0 || n > 10000000) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  quorvel::generator::SyntheticSizes sizes;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage(("missing value of " + option).c_str());
    const char* value = argv[++i];
    if (option == "--out") {
      out = value;
    } else if (option == "--items" ? !ParseCount(value, sizes.items)
               : option == "--devices" ? !ParseCount(value, sizes.devices)
               : option == "--uninstall-keys" ? !ParseCount(value, sizes.uninstallKeys)
               : true) {
      return Usage(("bad option or value: " + option + " " + value).c_str());
    }
  }
  if (out.empty()) return Usage("--out is required");
  quorvel::generator::SyntheticFiles files;
  std::string reason;
  if (!quorvel::generator::WriteSyntheticMedium(out, sizes, files, reason)) return Usage(reason.c_str());
  std::printf("%s\n%s\n", files.medium.c_str(), files.profile.c_str());
  return 0;
}
