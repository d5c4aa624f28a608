/*
 * Keeps the numbers in one heap block whose first element is their count, and keeps no block at
 * all for an empty list.
 */
#include "records/item_number_list.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

ItemNumberList& ItemNumberList::operator=(const ItemNumberList& other) {
  // The copy is built before the move, so an allocation that throws leaves the old numbers in
  // place.
  if (this != &other) *this = ItemNumberList(other);
  return *this;
}

void ItemNumberList::Assign(const uint32_t* numbers, size_t count) {
  block_.reset();
  if (count == 0) return;
  if (count >= UINT32_MAX) throw std::length_error("ItemNumberList: too many numbers");
  block_ = std::make_unique<uint32_t[]>(count + 1);
  block_[0] = static_cast<uint32_t>(count);
  std::copy(numbers, numbers + count, block_.get() + 1);
}

}  // namespace quorvel
