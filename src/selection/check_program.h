// An item's check program (catalog key MoreCheckIfRun): a program on the
// medium that says, by its exit code, whether the item is wanted here.
#pragma once

#include "records/item.h"

namespace quorvel {

// Runs the item's check program, if the catalog names one, and clears the
// item's device flag when the program exits with 0. A missing program or one
// that cannot be run leaves the item as it is.
void MoreCheckIfRun(const std::wstring& mediaRoot, CItem& item);

}  // namespace quorvel
