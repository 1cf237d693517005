/*
 * Picks the help files and turns a topic number into decoded text. LoadTopic scans the index for
 * the topic's record, uses its start and count to read the codes, and passes them to DecodeCodes.
 * The paths come from HelpFilesIn, which takes both files from one directory.
 */
#include "help_viewer/topicfile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "help_format/helpfile.h"
#include "help_format/lzw.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "text/text.h"

namespace help_viewer {
namespace {

// Scans from the current position, so the index must be freshly opened; the first record with the
// topic wins.
std::optional<help_format::IndexRecord> FindIndexRecord(dos::RecordFile& index, int topic) {
  std::array<uint8_t, help_format::kIndexRecordSize> bytes;
  while (index.ReadSome(bytes.data(), 1) == 1) {
    help_format::IndexRecord record = help_format::ParseIndexRecord(bytes);
    if (record.topic == topic) return record;
  }
  return std::nullopt;
}

// The topic's codes as far as the file holds them.
std::vector<uint8_t> ReadCodeBytes(dos::RecordFile& file, const help_format::IndexRecord& record) {
  // Only the low 16 bits count: 0x10005 gives 5 codes.
  uint32_t count = record.codes & 0xFFFF;
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * help_format::kCodeSize);
  uint32_t got = 0;
  if (count > 0 && record.start < file.Size()) {
    file.Seek(record.start);
    got = file.ReadSome(bytes.data(), count);
  }
  // got counts codes, not bytes; the buffer shrinks to what was read, and to nothing when the
  // start lies past the end.
  bytes.resize(static_cast<size_t>(got) * help_format::kCodeSize);
  return bytes;
}

}  // namespace

HelpFiles HelpFilesIn(std::string_view directory, std::string_view programDirectory) {
  const std::string index(help_format::kIndexFileName), codes(help_format::kCodeFileName);
  std::string dir = text::WithBackslash(directory);
  // Only the index decides the directory, because its start positions fit only the code file made
  // with it.
  if (!dos::FileExists(dir + index) && !programDirectory.empty()) {
    std::string own = text::WithBackslash(programDirectory);
    if (dos::FileExists(own + index)) dir = own;
  }
  return {dir + index, dir + codes};
}

TopicLoad LoadTopic(const HelpFiles& files, int topic, std::vector<uint8_t>& text) {
  dos::RecordFile index(help_format::kIndexRecordSize);
  if (index.OpenRead(files.index) != 0) return TopicLoad::kNoIndexFile;
  std::optional<help_format::IndexRecord> record = FindIndexRecord(index, topic);
  index.Close();
  // Returns before the code file is opened, so an unknown topic gives kNoTopic even when that file
  // is absent too.
  if (!record) return TopicLoad::kNoTopic;

  dos::RecordFile codeFile(help_format::kCodeSize);
  if (codeFile.OpenRead(files.codes) != 0) return TopicLoad::kNoCodeFile;
  std::vector<uint8_t> bytes = ReadCodeBytes(codeFile, *record);
  codeFile.Close();

  text.assign(record->length, 0);
  // With length 100 and codes giving 80 bytes, the text is cut to 81; the viewer leaves out the
  // last byte and so shows up to the 80th.
  size_t decoded = help_format::DecodeCodes(help_format::ParseCodes(bytes), text);
  // A length beyond what the codes give would show bytes that no code wrote; the text then
  // ends with the decoded bytes, as if the length were right.
  text.resize(std::min<size_t>(text.size(), decoded + 1));
  return TopicLoad::kLoaded;
}

}  // namespace help_viewer
