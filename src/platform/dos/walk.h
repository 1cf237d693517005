// What keeps a walk over a directory tree finite whatever the media hold: it enters each
// directory once, known by its identity (dos.h EntryId: a mount of a directory above, a
// damaged FAT or ISO directory naming its own parent, two entries naming one directory),
// and no deeper than kMaxWalkDepth below where it started.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {

inline constexpr size_t kMaxWalkDepth = 64;

enum class Descent {
  kEnter,
  kRepeated,  // the walk has entered this directory before
  kTooDeep,
};

// A directory a walk did not enter, and why.
struct PassedOver {
  std::string path;
  Descent why = Descent::kRepeated;
};

class TreeWalk {
 public:
  // top: the directory the walk starts in.
  explicit TreeWalk(std::string_view top);
  // Whether to enter dir, a directory of the one the walk is in; after kEnter, Leave when
  // done with it.
  Descent Enter(std::string_view dir);
  void Leave() { --depth_; }

 private:
  std::set<EntryId> entered_;
  size_t depth_ = 0;
};

}  // namespace dos
