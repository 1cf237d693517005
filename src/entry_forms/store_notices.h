// What both programs show of the catalogue's lock and mending: a box while another program
// changes the catalogue, and a warning when a damaged file's last bytes were kept aside.
#pragma once

#include <string>

namespace entry_forms {

inline constexpr const char* kCatalogueBusyText = "Katalog mijenja drugi program. Cekam...";

// "OPREZ!!! ..." naming the file and its side file by their names.
std::string DamagedTailText(const std::string& file, const std::string& side);
// Has the store show its notices in these boxes from now on.
void ShowStoreNotices();

}  // namespace entry_forms
