// Parsed INI files by path. A file is parsed once and the parse is reused for
// every key until the file changes on disk (size or time of last write).
#pragma once

#include <memory>
#include <string>

#include "ini/ini_document.h"

namespace quorvel {

// The current parse of the file; nullptr when the file does not exist or
// cannot be read.
std::shared_ptr<const IniDocument> LoadIniFile(const std::wstring& path);

// How many times a file was parsed since the process started; lets a test show
// that reading many keys does not read the file many times.
size_t IniParseCount();

}  // namespace quorvel
