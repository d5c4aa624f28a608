// A list of item numbers that takes one address of room in its record while
// it is empty, as nearly every one is: a record has five of them, and a
// std::vector costs three addresses even empty. Reading gives a std::vector.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quorvel {

class ItemNumberList {
 public:
  ItemNumberList() = default;
  // Implicit, so that a field of this type takes what a std::vector field takes.
  ItemNumberList(const std::vector<uint32_t>& numbers) { Assign(numbers.data(), numbers.size()); }  // NOLINT
  ItemNumberList(std::initializer_list<uint32_t> numbers) { Assign(numbers.begin(), numbers.size()); }
  ItemNumberList(const ItemNumberList& other) { Assign(other.data(), other.size()); }
  ItemNumberList(ItemNumberList&&) noexcept = default;
  ItemNumberList& operator=(const ItemNumberList& other);
  ItemNumberList& operator=(ItemNumberList&&) noexcept = default;

  bool empty() const { return block_ == nullptr; }
  size_t size() const { return block_ == nullptr ? 0 : block_[0]; }
  const uint32_t* begin() const { return data(); }
  const uint32_t* end() const { return data() + size(); }
  std::vector<uint32_t> vec() const { return {begin(), end()}; }
  operator std::vector<uint32_t>() const { return vec(); }  // NOLINT(google-explicit-constructor)

 private:
  const uint32_t* data() const { return block_ == nullptr ? nullptr : block_.get() + 1; }
  void Assign(const uint32_t* numbers, size_t count);

  // The count, then the numbers; none at all when empty.
  std::unique_ptr<uint32_t[]> block_;
};

inline bool operator==(const ItemNumberList& a, const std::vector<uint32_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace quorvel
