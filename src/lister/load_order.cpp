#include "lister/load_order.h"

#include <cstring>

#include "text/text.h"

namespace lst {

std::vector<size_t> ProgramListOrder(const std::vector<std::string>& names) {
  // Upper-case keys once per load, not once per comparison.
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(txt::UpperText(name));
  std::vector<size_t> order;
  order.reserve(names.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    size_t at = 0;
    for (; at < order.size(); ++at) {
      const std::string& entry = keys[order[at]];
      size_t common = std::min(entry.size(), key.size());
      if (common == 0 || std::memcmp(entry.data(), key.data(), common) >= 0) break;
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
  }
  return order;
}

}  // namespace lst
