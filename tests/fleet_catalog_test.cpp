#include <gtest/gtest.h>

#include "fleet_catalog.h"

namespace quorvel::sim_tool {
namespace {

TEST(FleetCatalogTest, AnItemNotLoadedIsMissingForItsModelWordSizeOrTitle) {
  struct Case {
    const wchar_t* models;
    const wchar_t* systemType;
    const char* model;
    bool is64;
    const char* reason;
  };
  const Case cases[] = {
      {L"M-540, M-560", L"", "D-900", true, "model"},
      {L"M-540, M-560", L"", " m-560 ", true, "title"},  // the board's name trimmed, compared in upper case
      {L"", L"32BIT", "M-540", true, "word size"},
      {L"", L"32BIT, 64BIT", "M-540", true, "title"},
      {L"", L"WIN64", "M-540", true, "word size"},      // a word that names no word size matches none
      {L"M-540", L"64BIT", "M-540", false, "word size"},
      {L"M-540", L"64bit", "M-540", true, "title"},
      {L"D-900", L"32BIT", "M-540", false, "model"},     // the model is looked at first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NotLoadedReason(CatalogItemScope{c.models, c.systemType}, c.model, c.is64), c.reason)
        << c.model << (c.is64 ? " 64" : " 32");
  }
}

}  // namespace
}  // namespace quorvel::sim_tool
