// What the sample installers change on Windows: files under Program Files,
// registry values, and the driver values of matching devices. Each operation
// reports what it did in one line for the program's log.
#pragma once

#include <string>
#include <vector>

#include "medium/sample_setup.h"

namespace quorvel::medium {

struct ActionResult {
  bool ok = true;
  std::vector<std::wstring> lines;  // one per change or failure, for the log
};

// The Program Files folder this 32-bit program is given (on 64-bit Windows the
// one for 32-bit programs), without a trailing backslash.
std::wstring ProgramFilesFolder();

bool IsWindowsVistaOrLater();
bool IsWow64();

// Creates the folder (and its parents) and one small file per name in it.
ActionResult CreateApplicationFiles(const std::wstring& folder, const std::vector<std::wstring>& files,
                                    const std::wstring& content);
// Deletes the files and then the folder, when it is empty.
ActionResult DeleteApplicationFiles(const std::wstring& folder, const std::vector<std::wstring>& files);

ActionResult WriteRegistry(const std::vector<RegistryWrite>& writes);
// Deletes each written value, and each key whose last value that was (a key
// that keeps other values or subkeys stays).
ActionResult DeleteRegistry(const std::vector<RegistryWrite>& writes);

// Gives every present device whose first hardware ID matches hardwareId (as
// the catalog's HW_ID entries match) the driver values an INF installation
// leaves in its driver key; creates the driver key of a device that has none.
// Not ok when no device matches.
ActionResult InstallDriverValues(const std::wstring& hardwareId, const std::wstring& version, const std::wstring& date,
                                 const std::wstring& provider);
// Removes those values from the matching devices' driver keys.
ActionResult RemoveDriverValues(const std::wstring& hardwareId);

}  // namespace quorvel::medium
