// quorvel-devices.exe: gives the Wine prefix ROOT-enumerated devices with
// chosen hardware IDs and driver values, for tests of the device table.
//
//   quorvel-devices add --hwid ID [--hwid ID]... [--name ENUMERATOR]
//                       [--value NAME=TEXT]...        prints the instance ID
//   quorvel-devices remove INSTANCE_ID
//   quorvel-devices remove-hwid ID                    every ROOT device whose first ID it is
//   quorvel-devices list                              instance, IDs, driver key, values
//   quorvel-devices set [--name ENUMERATOR] --device "ID|DriverVersion|DriverDate|ProviderName"...
//                       exactly one ROOT device per first hardware ID, with
//                       exactly the given values (an empty field: no value);
//                       running it again changes nothing
//
// Example: quorvel-devices add --hwid "PCI\VEN_8086&DEV_1C10"
//            --value DriverVersion=9.2.0.1030 --value DriverDate=6-10-2011
// Exit code 0 on success, 1 on failure, 2 for a command line it cannot use.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "root_devices.h"

namespace {

using quorvel::winetools::DeviceRecord;
using quorvel::winetools::DriverValue;

void Print(const std::wstring& text) { std::fwprintf(stdout, L"%ls\n", text.c_str()); }

int Usage(const std::wstring& problem) {
  std::fwprintf(stderr,
                L"quorvel-devices: %ls\nusage: quorvel-devices add --hwid ID [--hwid ID]... [--name ENUMERATOR] "
                L"[--value NAME=TEXT]...\n       quorvel-devices remove INSTANCE_ID\n"
                L"       quorvel-devices remove-hwid ID\n       quorvel-devices list\n"
                L"       quorvel-devices set [--name ENUMERATOR] --device \"ID|VERSION|DATE|PROVIDER\"...\n",
                problem.c_str());
  return 2;
}

std::wstring Describe(const DeviceRecord& record) {
  std::wstring line = record.instanceId + L"\t";
  for (size_t i = 0; i < record.hardwareIds.size(); ++i) line += (i > 0 ? L";" : L"") + record.hardwareIds[i];
  line += L"\t" + record.driverKey;
  for (const DriverValue& value : record.driverValues) line += L"\t" + value.name + L"=" + value.text;
  return line;
}

int Add(const std::vector<std::wstring>& args) {
  std::vector<std::wstring> ids;
  std::vector<DriverValue> values;
  std::wstring name = L"QUORVEL_TEST";
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(L"no text after " + args[i]);
    const std::wstring& text = args[i + 1];
    if (args[i] == L"--hwid") {
      ids.push_back(text);
    } else if (args[i] == L"--name") {
      name = text;
    } else if (args[i] == L"--value") {
      const size_t equals = text.find(L'=');
      if (equals == std::wstring::npos || equals == 0) return Usage(L"a value is NAME=TEXT, not " + text);
      values.push_back({text.substr(0, equals), text.substr(equals + 1)});
    } else {
      return Usage(L"unknown option " + args[i]);
    }
  }
  if (ids.empty()) return Usage(L"add needs at least one --hwid");
  DeviceRecord created;
  std::wstring error;
  if (!quorvel::winetools::CreateRootDevice(name, ids, values, &created, &error)) {
    std::fwprintf(stderr, L"quorvel-devices: %ls\n", error.c_str());
    return 1;
  }
  Print(created.instanceId);
  return 0;
}

std::vector<std::wstring> SplitFields(const std::wstring& text) {
  std::vector<std::wstring> fields;
  size_t start = 0;
  for (size_t bar; (bar = text.find(L'|', start)) != std::wstring::npos; start = bar + 1) {
    fields.push_back(text.substr(start, bar - start));
  }
  fields.push_back(text.substr(start));
  return fields;
}

int Set(const std::vector<std::wstring>& args) {
  std::wstring name = L"QUORVEL_TEST";
  std::vector<std::vector<std::wstring>> devices;
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(L"no text after " + args[i]);
    if (args[i] == L"--name") {
      name = args[i + 1];
    } else if (args[i] == L"--device") {
      std::vector<std::wstring> fields = SplitFields(args[i + 1]);
      if (fields.size() > 4 || fields[0].empty()) return Usage(L"a device is ID|VERSION|DATE|PROVIDER, not " + args[i + 1]);
      fields.resize(4);
      devices.push_back(std::move(fields));
    } else {
      return Usage(L"unknown option " + args[i]);
    }
  }
  if (devices.empty()) return Usage(L"set needs at least one --device");
  for (const std::vector<std::wstring>& fields : devices) {
    std::vector<DriverValue> values;
    const wchar_t* names[] = {L"DriverVersion", L"DriverDate", L"ProviderName"};
    for (size_t k = 0; k < 3; ++k) {
      if (!fields[k + 1].empty()) values.push_back({names[k], fields[k + 1]});
    }
    DeviceRecord record;
    std::wstring error;
    if (!quorvel::winetools::EnsureRootDevice(name, fields[0], values, &record, &error)) {
      std::fwprintf(stderr, L"quorvel-devices: %ls: %ls\n", fields[0].c_str(), error.c_str());
      return 1;
    }
    Print(Describe(record));
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(L"no command");
  if (args[0] == L"add") return Add(args);
  if (args[0] == L"set") return Set(args);
  if (args[0] == L"remove" && args.size() == 2) {
    std::wstring error;
    if (quorvel::winetools::RemoveDevice(args[1], &error)) return 0;
    std::fwprintf(stderr, L"quorvel-devices: %ls\n", error.c_str());
    return 1;
  }
  if (args[0] == L"remove-hwid" && args.size() == 2) {
    Print(std::to_wstring(quorvel::winetools::RemoveRootDevicesWithHardwareId(args[1])) + L" removed");
    return 0;
  }
  if (args[0] == L"list" && args.size() == 1) {
    for (const DeviceRecord& record : quorvel::winetools::PresentDevices()) Print(Describe(record));
    return 0;
  }
  return Usage(L"unknown command or wrong number of arguments");
}
