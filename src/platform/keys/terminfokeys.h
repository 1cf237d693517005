// The keys a terminfo entry describes, as a table for the key decoder. The entry's
// strings come through a lookup (tigetstr in the console code); nothing here reads the
// database, so that the table can be built and tested from any strings.
//
// Function keys: kf1-kf12 are F1-F12. Past them, entries in the xterm manner (xterm, tmux,
// screen's descendants) give each modifier a block of twelve: kf13-kf24 Shift, kf25-kf36
// Ctrl, kf37-kf48 Ctrl+Shift, kf49-kf60 Alt, kf61-kf63 Alt+Shift. Entries in the VT220
// manner (rxvt, the Linux console, vt220) number on to F20 with plain ESC [ n ~ strings,
// and their keyboards send F13-F20 for Shift+F3 to Shift+F10.
#pragma once

#include <functional>
#include <vector>

#include "platform/keys/keydecode.h"

namespace keys {

// A capability's string, or nullptr when the entry has none.
using CapabilityLookup = std::function<const char*(const char* name)>;

std::vector<TableKey> TerminfoKeyTable(const CapabilityLookup& lookup);

}  // namespace keys
