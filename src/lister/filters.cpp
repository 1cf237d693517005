/*
 * Tests single records against a filter: every condition must hold, and the default patterns and
 * category let everything through.
 */
#include "lister/filters.h"

#include "text/text.h"

namespace lister {
namespace {

bool StarMatches(const std::string& pattern, const std::string& value) {
  return pattern == "*" || text::StarPatternCompare(pattern, value) == 0;
}

// Both ends belong to the range, and from above to admits nothing. One type for all three keeps
// stamps compared unsigned.
template <class T>
bool Within(T from, T value, T to) {
  return from <= value && value <= to;
}

}  // namespace

bool ProgramPasses(const ProgramFilter& f, const records::ProgramRecord& p) {
  // The category is compared as 0 to 65535, which leaves negative filter values free to mean no
  // choice.
  return StarMatches(f.namePattern, p.name) &&
         (f.filePattern == "*" ||
          text::StarContainsCompare(f.filePattern, p.fileName + "." + p.extension) == 0) &&
         Within(f.lengthFrom, p.length, f.lengthTo) &&
         StarMatches(f.descriptionPattern, p.description) &&
         Within(f.stampFrom, p.stamp, f.stampTo) &&
         (f.category < 0 || static_cast<uint16_t>(p.category) == f.category);
}

bool DiskPasses(const DiskFilter& f, const records::DiskRecord& d) {
  return StarMatches(f.namePattern, d.name) && Within(f.freeFrom, d.freeBytes, f.freeTo) &&
         Within(f.totalFrom, d.totalBytes, f.totalTo);
}

}  // namespace lister
