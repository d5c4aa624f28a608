// The INI reader on any bytes: decoding, parsing, and every way the program
// asks a parsed file for values, sections and numbered keys. The bytes parsed
// as they come (decoded a piece at a time, kept in narrow units) must read
// exactly as the text decoded whole.
#include <cstdlib>

#include "fuzz_support.h"
#include "ini/ini_document.h"
#include "ini/profile.h"

using namespace quorvel;

namespace {

// Buffer sizes the program reads with: a run-time catalog key, a value of
// Language.ini or the catalog, and the smallest buffer that holds a character.
constexpr size_t kBuffers[] = {2, 254, 65536};

void ReadEveryWay(const IniDocument& document, const IniDocument& fromBytes, const std::wstring& section,
                  const std::wstring& key) {
  for (size_t buffer : kBuffers) {
    const std::wstring value = GetProfileValue(&document, section, key, L" \"default\"  ", buffer);
    // Whatever the file holds, the value fits the caller's buffer with its terminator.
    if (value.size() >= buffer) std::abort();
  }
  if (document.Find(section, key) != fromBytes.Find(section, key)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FreshMachine machine;  // ANSI text is decoded by the system's code page
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const IniDocument document = IniDocument::Parse(DecodeIniBytes(bytes));
  const IniDocument fromBytes = IniDocument::ParseBytes(bytes);
  if (document.SectionNames() != fromBytes.SectionNames() ||
      document.ItemSectionNumbers() != fromBytes.ItemSectionNumbers()) {
    std::abort();
  }

  for (const wchar_t* section : {L"OS_Language_Tag", L"Items", L"SoftwareCatalog", L"ENG", L""}) {
    if (document.KeyNames(section) != fromBytes.KeyNames(section)) std::abort();
    for (const std::wstring& key : document.KeyNames(section)) ReadEveryWay(document, fromBytes, section, key);
    ReadEveryWay(document, fromBytes, section, L"Item_Quantity");
    if (document.KeyNumbers(section, L"Item") != fromBytes.KeyNumbers(section, L"Item")) std::abort();
  }
  int visited = 0;
  for (int n : document.ItemSectionNumbers()) {
    if (++visited > 64) break;
    const std::wstring section = L"Item_" + std::to_wstring(n);
    for (int k : document.KeyNumbers(section, L"HW_ID_")) {
      ReadEveryWay(document, fromBytes, section, L"HW_ID_" + std::to_wstring(k));
    }
    for (const std::wstring& key : document.KeyNames(section)) ReadEveryWay(document, fromBytes, section, key);
  }
  return 0;
}
