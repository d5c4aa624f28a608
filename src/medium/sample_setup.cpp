#include "medium/sample_setup.h"

#include "medium/medium_command_line.h"
#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

bool IsDigits(std::wstring_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

std::vector<std::wstring> SplitList(const std::wstring& text) {
  std::vector<std::wstring> items;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) comma = text.size();
    std::wstring item = TrimWhite(std::wstring_view(text).substr(start, comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = comma + 1;
  }
  return items;
}

// A file name inside the application's folder: no folder part, nothing that
// climbs out of it.
bool IsPlainFileName(const std::wstring& name) {
  return name.find_first_of(L"\\/:") == std::wstring::npos && name != L"." && name != L"..";
}

bool ReadKind(const std::wstring& text, SetupKind* kind) {
  const struct {
    const wchar_t* name;
    SetupKind kind;
  } kinds[] = {{L"Application", SetupKind::kApplication},
               {L"Driver", SetupKind::kDriver},
               {L"Hotfix", SetupKind::kHotfix},
               {L"Check", SetupKind::kCheck}};
  for (const auto& k : kinds) {
    if (EqualsNoCase(text, k.name)) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

void ReadApplication(const std::function<std::wstring(const wchar_t*)>& value, SampleSetup* setup) {
  setup->publisher = value(L"Publisher");
  if (setup->publisher.empty()) setup->publisher = L"Morvant";
  setup->folder = value(L"Folder");
  setup->uninstallKey = value(L"UninstallKey");
  setup->files = SplitList(value(L"Files"));
  if (setup->product.empty() || setup->version.empty() || setup->folder.empty()) {
    setup->error = L"an application needs Product, Version and Folder";
    return;
  }
  if (setup->folder.find(L"..") != std::wstring::npos || setup->folder.find(L':') != std::wstring::npos ||
      setup->folder.front() == L'\\') {
    setup->error = L"Folder must be a folder below Program Files, such as Morvant\\Power Manager";
    return;
  }
  for (const std::wstring& file : setup->files) {
    if (!IsPlainFileName(file)) {
      setup->error = FormatW(L"Files: \"%ls\" is not a file name", file.c_str());
      return;
    }
  }
  if (setup->uninstallKey.find(L'\\') != std::wstring::npos) {
    setup->error = L"UninstallKey is one key name, such as {GUID}";
    return;
  }
  const std::wstring versionValue = value(L"VersionValue");
  if (!versionValue.empty()) {
    const size_t slash = versionValue.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash == 0 || slash + 1 == versionValue.size()) {
      setup->error = L"VersionValue is a key and a value name, such as SOFTWARE\\Morvant\\PowerManager";
      return;
    }
    setup->versionKey = versionValue.substr(0, slash);
    setup->versionName = versionValue.substr(slash + 1);
  }
}

void ReadDriver(const std::function<std::wstring(const wchar_t*)>& value, SampleSetup* setup) {
  setup->hardwareId = value(L"HardwareId");
  setup->driverDate = value(L"Date");
  setup->provider = value(L"Provider");
  if (setup->hardwareId.empty() || setup->version.empty()) {
    setup->error = L"a driver needs HardwareId and Version";
  }
}

void ReadHotfix(const std::function<std::wstring(const wchar_t*)>& value, SampleSetup* setup) {
  const std::wstring text = value(L"Update");
  std::wstring_view digits = text;
  if (digits.size() > 2 && EqualsNoCase(digits.substr(0, 2), L"KB")) digits.remove_prefix(2);
  if (!IsDigits(digits)) {
    setup->error = L"a hotfix needs Update, the update's number such as KB2533623";
    return;
  }
  setup->update = static_cast<uint32_t>(ParseDecimalInt(digits));
}

// C:\... or \\server\share\...: the run's current folder must not decide
// which file releases it.
bool IsFullPath(const std::wstring& path) {
  const bool drive = path.size() > 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                     path[1] == L':' && path[2] == L'\\';
  const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
  return drive || share;
}

}  // namespace

SampleSetup ReadSampleSetup(const std::function<std::wstring(const wchar_t* key)>& value) {
  SampleSetup setup;
  const std::wstring kind = value(L"Kind");
  if (!ReadKind(kind, &setup.kind)) {
    setup.error = kind.empty() ? L"no Kind (Application, Driver, Hotfix or Check)"
                               : FormatW(L"unknown Kind \"%ls\" (Application, Driver, Hotfix or Check)", kind.c_str());
    return setup;
  }
  setup.product = value(L"Product");
  setup.version = value(L"Version");
  const std::wstring exit = value(L"Exit");
  if (!exit.empty()) {
    if (!IsDigits(exit)) {
      setup.error = FormatW(L"Exit \"%ls\" is not a decimal exit code", exit.c_str());
      return setup;
    }
    setup.exitCode = static_cast<uint32_t>(ParseDecimalInt(exit));
  }
  setup.holdUntil = value(L"HoldUntil");
  if (!setup.holdUntil.empty() && !IsFullPath(setup.holdUntil)) {
    setup.error = FormatW(L"HoldUntil \"%ls\" is not a full path, such as C:\\Windows\\Temp\\release-setup",
                          setup.holdUntil.c_str());
    return setup;
  }
  switch (setup.kind) {
    case SetupKind::kApplication: ReadApplication(value, &setup); break;
    case SetupKind::kDriver: ReadDriver(value, &setup); break;
    case SetupKind::kHotfix: ReadHotfix(value, &setup); break;
    case SetupKind::kCheck: break;
  }
  return setup;
}

bool AsksToUninstall(std::wstring_view arguments) {
  std::wstring rest(arguments);
  for (;;) {
    const FirstToken word = SplitFirstToken(rest);
    if (!word.error.empty()) return false;
    const std::wstring_view token = word.token;
    if (token.size() > 1 && (token[0] == L'/' || token[0] == L'-') &&
        (EqualsNoCase(token.substr(1), L"u") || EqualsNoCase(token.substr(1), L"uninstall"))) {
      return true;
    }
    rest = word.rest;
  }
}

std::vector<RegistryWrite> ApplicationRegistry(const SampleSetup& setup, const std::wstring& installFolder,
                                               const std::wstring& uninstallCommand) {
  std::vector<RegistryWrite> writes;
  if (!setup.uninstallKey.empty()) {
    const std::wstring key = std::wstring(kUninstallRoot) + L"\\" + setup.uninstallKey;
    writes.push_back({key, L"DisplayName", setup.product});
    writes.push_back({key, L"DisplayVersion", setup.version});
    writes.push_back({key, L"Publisher", setup.publisher});
    writes.push_back({key, L"InstallLocation", installFolder});
    writes.push_back({key, L"UninstallString", uninstallCommand});
  }
  if (!setup.versionKey.empty()) writes.push_back({setup.versionKey, setup.versionName, setup.version});
  return writes;
}

std::vector<RegistryWrite> HotfixRegistry(const SampleSetup& setup, bool vistaOrLater, bool is64) {
  const std::wstring kb = FormatW(L"KB%u", setup.update);
  if (!vistaOrLater) {
    return {{std::wstring(kUninstallRoot) + L"\\" + kb, L"DisplayName", setup.product}};
  }
  const std::wstring package =
      FormatW(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\"
              L"Package_for_%ls~31bf3856ad364e35~%ls~~6.1.1.0",
              kb.c_str(), is64 ? L"amd64" : L"x86");
  RegistryWrite state;
  state.key = package;
  state.name = L"CurrentState";
  state.number = 0x70;
  state.isDword = true;
  state.view64 = is64;
  return {state};
}

}  // namespace quorvel::medium
