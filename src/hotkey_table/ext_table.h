// DORVEX.EXT: the commands attached to file extensions and function keys.
//
// A DOS text file, one entry a line (CR LF), in the order the entries were made:
//
//   columns 1-4   the key: an extension (TXT) or a key name (F3..F8, AF3..AF8), upper
//                 case, padded with blanks
//   columns 5-7   " : "
//   column 8 on   the command, at most 60 characters, in the case it was typed
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hotkey_table {

inline constexpr std::string_view kTableFileName = "DORVEX.EXT";
inline constexpr size_t kKeyWidth = 4;
inline constexpr size_t kCommandCapacity = 60;
inline constexpr size_t kMaxEntries = 4096;  // a larger file is read this far

using ExtensionTable = std::vector<std::string>;  // the lines, in file order

// DORVEX.EXT in the catalogue directory.
std::string ExtensionTablePath();

// The lines of the file; a file that cannot be opened is an empty table.
ExtensionTable ReadExtensionTable(std::string_view path);
// Rewrites the file with the lines in order; the DOS error of creating or writing it
// (which then stays as it was), kOk when written.
int WriteExtensionTable(std::string_view path, const ExtensionTable& table);

// The line of an entry: the key upper-cased and padded, the command as typed.
std::string ExtensionLine(std::string_view key, std::string_view command);
std::string KeyField(std::string_view line);      // columns 1-4
std::string CommandField(std::string_view line);  // column 8 on

// The command of the first entry whose key (without its blanks, in any case) is keyName.
std::optional<std::string> FindCommand(const ExtensionTable& table, std::string_view keyName);

}  // namespace hotkey_table
