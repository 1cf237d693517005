#include "platform/dos/walk.h"

namespace dos {

TreeWalk::TreeWalk(std::string_view top) {
  EntryId id;
  if (IdentityOf(top, id)) entered_.insert(id);
}

// A directory without an identity (one that went meanwhile) is entered: listing it finds
// what there is, and the depth still bounds the walk.
Descent TreeWalk::Enter(std::string_view dir) {
  if (depth_ >= kMaxWalkDepth) return Descent::kTooDeep;
  EntryId id;
  if (IdentityOf(dir, id) && !entered_.insert(id).second) return Descent::kRepeated;
  ++depth_;
  return Descent::kEnter;
}

}  // namespace dos
