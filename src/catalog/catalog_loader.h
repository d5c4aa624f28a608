#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/main_window_state.h"

namespace quorvel {

// Builds the item chain from the catalog file: one record per accepted Item_N
// section, in catalog order. The chain must be empty when called.
void GetAllItem(MainWindowState& window);

// The update that the version check of GetAllItem's chain asks the medium's
// hotfix check program about first, when the catalog already settles it on a
// machine of this width: the Version_Path of the first hotfix item of the
// walk that is accepted whatever the machine's model and language (it names
// no model and has an English title), the hotfix items before it all refused
// for the width. Nullopt when there is none, or an earlier hotfix item's fate
// depends on the model or the language.
std::optional<std::wstring> FirstHotfixSurelyChecked(const std::wstring& catalogPath, bool is64BitOS);

// Type code of an upper-cased Type value.
int ItemTypeFromWord(std::wstring_view upperWord);

// Item numbers of a reference list ("Item_3,x,Item_5" gives 3, 0, 5): each
// "Item_N" element lands at its own position, skipped elements leave 0.
std::vector<uint32_t> ParseItemReferences(const std::wstring& listText);

}  // namespace quorvel
