// Real names on a FAT medium. An entry's real name is its long name, else its short name
// in the letter case its case flags give (as Windows NT and Linux write lower-case 8.3
// names). A name this layer writes gets long-name parts (VFAT) whenever it is not a plain
// upper-case 8.3 name, before a short name made as other FAT writers make it: the name
// upper-cased, what a short name cannot hold dropped or replaced, and when anything was
// lost a numeric tail, NAME~1.EXT or the next free number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/fat/directory.h"
#include "platform/dos/fat/dirent.h"

namespace dos::fat {

// The long name a listed entry has beside its DOS name (its case-flagged spelling when it
// has no long-name parts); empty when none.
std::string StoredLongName(const Listed& listed);
// Its real name in UTF-8: the stored long name, else the short name as text.
std::string RealNameOf(const Listed& listed);
// The entry of dir that realName names, by its real name or by its short name, letters
// compared without regard to case as FAT compares names; nullptr when none.
const Listed* FindByRealName(const Directory& dir, std::string_view realName);

// What an entry of a real name is written as: its short name and the long-name parts
// that go before it, in the order they are stored (the last part first); no parts for a
// plain 8.3 name.
struct NameSlots {
  std::string name11;
  std::vector<LongPart> parts;
};
// false when realName cannot be a long name (more than 255 UTF-16 characters).
bool NameSlotsFor(const Directory& dir, std::string_view realName, NameSlots& slots);

}  // namespace dos::fat
