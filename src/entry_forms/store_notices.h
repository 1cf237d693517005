// What both programs show of the catalogue's lock and mending: a box while another program
// changes the catalogue, and warnings when a damaged file's last bytes were found or kept
// aside. (A change that could not be stored shows toolkit::ShowFault.)
#pragma once

#include <functional>
#include <string>

#include "catalogue/session/session.h"

namespace entry_forms {

inline constexpr const char* kCatalogueBusyText = "Katalog mijenja drugi program. Cekam...";

// The busy box's line after seconds of waiting for the process holder (0 unknown).
std::string CatalogueBusyText(long seconds, int holder);
// "OPREZ!!! ..." naming the file and its side file by their names.
std::string DamagedTailText(const std::string& file, const std::string& side, session::Tail tail);
// Has the store show its notices in these boxes from now on: the busy box, which Esc
// leaves (the operation then goes on without waiting: a change stores nothing); a damaged
// file found, once for each file until a change keeps its bytes aside.
void ShowStoreNotices();
// The same notices as lines for a plain stream (the lister's written lists, its check):
// the wait for another program's change lasts until it ends (Ctrl+C breaks it); damaged
// tails are told only with tails.
void StoreNoticesAsLines(std::function<void(const std::string&)> writeLine, bool tails);

}  // namespace entry_forms
