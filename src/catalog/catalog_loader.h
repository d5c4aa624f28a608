#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/main_window_state.h"

namespace quorvel {

// Builds the item chain from the catalog file: one record per accepted Item_N
// section, in catalog order. The chain must be empty when called.
void GetAllItem(MainWindowState& window);

// Type code of an upper-cased Type value.
int ItemTypeFromWord(std::wstring_view upperWord);

// Item numbers of a reference list ("Item_3,x,Item_5" gives 3, 0, 5): each
// "Item_N" element lands at its own position, skipped elements leave 0.
std::vector<uint32_t> ParseItemReferences(const std::wstring& listText);

}  // namespace quorvel
