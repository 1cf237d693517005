// Building one level's lines: directory lines first (each once, merged by a hash set),
// file lines after them in archive order, ".." at the very front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "archive_readers/archive.h"

namespace archive_readers {

inline constexpr uint8_t kDirectoryAttr = 0x10;
inline constexpr size_t kNameCap = 1024;     // bytes of a member name believed
inline constexpr size_t kCommentCap = 1024;  // bytes of a member comment believed

class EntryList {
 public:
  explicit EntryList(std::string_view prefix, ListProgress progress = {})
      : prefix_(prefix), progress_(std::move(progress)) {}
  // A member at its full path (backslashes or slashes): added when it lies in the level,
  // as a directory line when it lies deeper (the implied subdirectory). `member` is the
  // path as the archiver knows it, when it differs from the one shown.
  void AddMember(std::string_view path, bool directory, uint64_t size, uint32_t stamp,
                 std::string_view comment, std::string_view member = {});
  // A line as it stands, for readers without paths.
  void Add(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
           std::string_view comment, std::string_view member);
  // Hands the name to the progress for the first line and every 256th after it.
  void Progress(std::string_view name);
  // Ends the list with "..", and gives it.
  Listing Finish();
  // Gives what was added so far, without "..", with the message.
  Listing Stop(std::string_view message);
  std::string archiveComment;
  bool totalsLine = false;

 private:
  Listing Take();
  std::string prefix_;
  ListProgress progress_;
  uint64_t offered_ = 0;
  std::vector<panel::PanelLine> dirs_;  // in the order added; shown last-added first
  std::vector<std::string> dirNames_;
  std::vector<panel::PanelLine> files_;
  std::vector<std::string> fileNames_, fileMembers_;
  std::unordered_set<std::string> dirKeys_;
  int64_t total_ = 0;
};

// An entry line: name field (a longer name shifts the rest), size or <DIR>, stamp,
// comment, cut or padded to 90, then the packed stamp in decimal.
panel::PanelLine EntryLine(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                           std::string_view comment);

// A name stored as UTF-8 in the form the panel draws (code page 437).
std::string FromUtf8Name(std::string_view utf8);
// Bytes up to the first zero, at most cap of them.
std::string CString(std::string_view bytes, size_t cap);

}  // namespace archive_readers
