#include "session/list_model.h"

namespace quorvel {

Rgb EndStatusColour(RowOutcome outcome) {
  switch (outcome) {
    case RowOutcome::kDone:
      return {0, 120, 40};
    case RowOutcome::kFailed:
      return {200, 20, 20};
    case RowOutcome::kReboot:
      return {20, 80, 170};
  }
  return {0, 0, 0};
}

int ListModel::InsertRow(int index, Rgb textColour, Rgb backColour) {
  if (index < 0 || index > RowCount()) index = RowCount();
  ListRow row;
  for (ListCell& cell : row.cells) {
    cell.textColour = textColour;
    cell.backColour = backColour;
  }
  rows.insert(rows.begin() + index, std::move(row));
  return index;
}

}  // namespace quorvel
