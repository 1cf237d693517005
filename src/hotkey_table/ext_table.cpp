/*
 * Keeps the table as whole lines in memory and splits a line into key and command only when a
 * caller asks. ExtensionLine builds the fixed columns that KeyField and CommandField cut apart
 * again, so the three must agree on the widths.
 */
#include "hotkey_table/ext_table.h"

#include "config/config.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "text/text.h"

namespace hotkey_table {
std::string ExtensionTablePath() {
  return text::WithBackslash(config::Config().PATH_KATALOGA) + std::string(kTableFileName);
}

ExtensionTable ReadExtensionTable(std::string_view path) {
  ExtensionTable table;
  dos::TextFile file;
  if (file.OpenRead(path) != dos::kOk) return table;
  std::string line;
  while (table.size() < kMaxEntries && file.ReadLine(line)) table.push_back(line);
  file.Close();
  return table;
}

int WriteExtensionTable(std::string_view path, const ExtensionTable& table) {
  dos::TextFile file;
  // On this early return the table has not been written anywhere.
  if (int error = file.CreateReplacement(path)) return error;
  for (const std::string& line : table) file.WriteLine(line);
  return file.CommitReplacement();
}

std::string ExtensionLine(std::string_view key, std::string_view command) {
  // Cutting before padding keeps the separator in columns 5-7: txt with edit gives "TXT  : edit".
  return text::SpacePaddedRight(text::UpperText(text::Cut(key, kKeyWidth)), kKeyWidth) + " : " +
         text::Cut(command, kCommandCapacity);
}

std::string KeyField(std::string_view line) {
  return std::string(line.substr(0, std::min(line.size(), kKeyWidth)));
}

std::string CommandField(std::string_view line) {
  // A line of 7 characters or fewer has no command; the test also keeps substr within the line.
  return line.size() > kKeyWidth + 3 ? std::string(line.substr(kKeyWidth + 3)) : std::string();
}

std::optional<std::string> FindCommand(const ExtensionTable& table, std::string_view keyName) {
  std::string wanted = text::UpperText(keyName);
  // An empty name would otherwise match a line whose key is blank.
  if (wanted.empty()) return std::nullopt;
  for (const std::string& line : table) {
    if (text::UpperText(text::TrailingSpacesTrimmed(KeyField(line))) == wanted)
      return CommandField(line);
  }
  return std::nullopt;
}

}  // namespace hotkey_table
