// The .reg importer of the simulated machine on any bytes, decoded as a
// profile's Import file is, on a 64-bit and on a 32-bit registry; then the
// program's way in: opening keys in both views, listing subkeys, reading values.
#include "fuzz_support.h"
#include "ini/ini_document.h"
#include "platform/sim/sim_registry.h"

using namespace quorvel;

namespace {

// Reads what lies under subKey as the program's probes do, a few levels deep.
void Walk(sim::SimRegistry& registry, RegRoot root, const std::wstring& subKey, uint32_t view, int depth) {
  RegHandle key = 0;
  if (registry.OpenKey(root, subKey, kKeyRead | view, &key) != 0) return;
  for (const wchar_t* name : {L"", L"DisplayVersion", L"Version", L"DriverVersion"}) {
    uint32_t type = 0;
    std::string data;
    registry.QueryValue(key, name, 520, &type, &data);
    if (data.size() > 520) __builtin_trap();  // the buffer's size bounds every read
  }
  std::wstring name;
  for (uint32_t i = 0; depth > 0 && i < 16 && registry.EnumSubKey(key, i, 256, &name) == 0; ++i) {
    if (name.size() >= 256) __builtin_trap();
    Walk(registry, root, subKey.empty() ? name : subKey + L"\\" + name, view, depth - 1);
  }
  registry.CloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FreshMachine machine;  // ANSI text is decoded by the system's code page
  const std::wstring text = DecodeIniBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (bool is64 : {true, false}) {
    sim::SimRegistry registry;
    registry.is64BitWindows = is64;
    std::wstring error;
    registry.ImportRegText(text, &error);
    for (uint32_t view : {0u, kKeyWow64_32Key, kKeyWow64_64Key}) {
      Walk(registry, RegRoot::LocalMachine, L"SOFTWARE", view, 3);
      Walk(registry, RegRoot::CurrentUser, L"", view, 2);
    }
  }
  return 0;
}
