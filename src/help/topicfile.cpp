#include "help/topicfile.h"

#include <array>
#include <optional>

#include "help/helpfile.h"
#include "help/lzw.h"
#include "platform/dos/files.h"

namespace hlp {
namespace {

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
  if (count > 0 && record.start < file.Size()) {
    file.Seek(record.start);
    got = file.ReadSome(bytes.data(), count);
  }
  bytes.resize(static_cast<size_t>(got) * kCodeSize);
  return bytes;
}

}  // namespace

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

  text.assign(record->length, 0);
  DecodeCodes(ParseCodes(bytes), text);
  return TopicLoad::kLoaded;
}

}  // namespace hlp
