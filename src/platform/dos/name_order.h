// The order of many names, as std::string's operator< gives it, at less cost: the names are
// sorted by their first eight bytes taken as one number, and compared whole only where
// those agree (names hold no NUL byte, so a shorter name's padding sorts it first).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dos {

inline uint64_t NameHead(std::string_view name) {
  uint64_t head = 0;
  for (size_t i = 0; i < 8; ++i) {
    head = head << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  }
  return head;
}

// The indexes 0..count-1 in the order of nameOf(index), a string_view; equal names keep
// no particular order.
template <class NameOf>
std::vector<size_t> NameOrder(size_t count, NameOf nameOf) {
  struct Item {
    uint64_t head;
    size_t index;
  };
  std::vector<Item> items(count);
  for (size_t i = 0; i < count; ++i) items[i] = {NameHead(nameOf(i)), i};
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    return a.head != b.head ? a.head < b.head : nameOf(a.index) < nameOf(b.index);
  });
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = items[i].index;
  return order;
}

}  // namespace dos
