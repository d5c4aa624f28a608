#include "session/list_model.h"

namespace quorvel {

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
