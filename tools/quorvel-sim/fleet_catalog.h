// What a fleet reads of a medium's catalog itself: for each item the models
// and word sizes it is for, so that a machine's report can say why an item
// its program never loaded is missing there (the program only logs items it
// loads).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quorvel::sim_tool {

struct CatalogItemScope {
  std::wstring models;      // the item's Model value, as written
  std::wstring systemType;  // its System_Type value
};

// Item_1 .. Item_<Item_Quantity> of the medium's Lib\Omnirun.ini; empty when
// the catalog cannot be read (the machines' runs say why).
std::map<int, CatalogItemScope> ReadCatalogScopes(const std::filesystem::path& medium);

// Why an item a machine did not load is missing there: "model" when its
// Model list does not name the machine's model, "word size" when its
// System_Type does not name the machine's, else "title" (it has no title in
// the machine's language, nor an English one).
std::string NotLoadedReason(const CatalogItemScope& scope, const std::string& model, bool is64);

}  // namespace quorvel::sim_tool
