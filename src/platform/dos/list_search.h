// A directory search over entries gathered in advance, for drives that read a directory
// whole (disk images).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dos/drive.h"

namespace dos {

class ListSearch : public DirSearch {
 public:
  explicit ListSearch(std::vector<std::pair<std::string, EntryFacts>> items)
      : items_(std::move(items)) {}
  bool Next(std::string& name, EntryFacts& facts) override {
    if (next_ >= items_.size()) return false;
    name = items_[next_].first;
    facts = items_[next_].second;
    ++next_;
    return true;
  }

 private:
  std::vector<std::pair<std::string, EntryFacts>> items_;
  size_t next_ = 0;
};

}  // namespace dos
