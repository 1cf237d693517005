/*
 * Finds the help files and turns one topic into decoded text. LoadTopic looks up the index record,
 * reads the run of codes it names and decodes them into a buffer of the recorded length. The
 * caller's text is changed only once both files have opened and the topic is found.
 */
#include "help/topicfile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "help/format/helpfile.h"
#include "help/format/lzw.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "text/text.h"

namespace hlp {
namespace {

// Reads on from the current position, so the index must be freshly opened. A negative topic
// matches nothing, as the record's number is unsigned 16-bit.
std::optional<IndexRecord> FindIndexRecord(dos::RecordFile& index, int topic) {
  std::array<uint8_t, kIndexRecordSize> bytes;
  while (index.ReadSome(bytes.data(), 1) == 1) {
    IndexRecord record = ParseIndexRecord(bytes);
    if (record.topic == topic) return record;
  }
  return std::nullopt;
}

// The topic's codes as far as the file holds them.
std::vector<uint8_t> ReadCodeBytes(dos::RecordFile& file, const IndexRecord& record) {
  uint32_t count = record.codes & 0xFFFF;
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * kCodeSize);
  uint32_t got = 0;
  // A start at or past the end of the file leaves got at 0, and the topic then has no codes.
  if (count > 0 && record.start < file.Size()) {
    file.Seek(record.start);
    got = file.ReadSome(bytes.data(), count);
  }
  // Drops the part that was not read; its zero bytes would otherwise be decoded as codes of value
  // 0.
  bytes.resize(static_cast<size_t>(got) * kCodeSize);
  return bytes;
}

}  // namespace

HelpFiles HelpFilesIn(std::string_view directory, std::string_view programDirectory) {
  const std::string index(kIndexFileName), codes(kCodeFileName);
  std::string dir = txt::WithBackslash(directory);
  // The index alone decides, and both paths then come from one directory, so an index is never
  // paired with the codes of another.
  if (!dos::FileExists(dir + index) && !programDirectory.empty()) {
    std::string own = txt::WithBackslash(programDirectory);
    if (dos::FileExists(own + index)) dir = own;
  }
  return {dir + index, dir + codes};
}

TopicLoad LoadTopic(const HelpFiles& files, int topic, std::vector<uint8_t>& text) {
  dos::RecordFile index(kIndexRecordSize);
  if (index.OpenRead(files.index) != 0) return TopicLoad::kNoIndexFile;
  std::optional<IndexRecord> record = FindIndexRecord(index, topic);
  index.Close();
  if (!record) return TopicLoad::kNoTopic;

  dos::RecordFile codeFile(kCodeSize);
  if (codeFile.OpenRead(files.codes) != 0) return TopicLoad::kNoCodeFile;
  std::vector<uint8_t> bytes = ReadCodeBytes(codeFile, *record);
  codeFile.Close();

  // Example: with length 100 and codes that give 40 bytes, the text ends up 41 long, and its last
  // shown position, size - 2, is 39.
  text.assign(record->length, 0);
  size_t decoded = DecodeCodes(ParseCodes(bytes), text);
  // A length beyond what the codes give would show bytes that no code wrote; the text then
  // ends with the decoded bytes, as if the length were right.
  text.resize(std::min<size_t>(text.size(), decoded + 1));
  return TopicLoad::kLoaded;
}

}  // namespace hlp
