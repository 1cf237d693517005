// Building one level's lines: directory lines first (each once, merged by a hash map),
// file lines after them in archive order, ".." at the very front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive_readers/archive.h"

namespace archive_readers {

inline constexpr uint8_t kDirectoryAttr = 0x10;
inline constexpr size_t kNameCap = 1024;     // bytes of a member name believed
inline constexpr size_t kCommentCap = 1024;  // bytes of a member comment believed

class EntryList {
 public:
  explicit EntryList(std::string_view prefix, ListProgress progress = {})
      : prefix_(prefix), progress_(std::move(progress)) {}
  // A list that hands every member of every level to each instead of keeping lines.
  explicit EntryList(EachMember each) : each_(std::move(each)) {}
  // A member at its full path (backslashes or slashes): added when it lies in the level,
  // as a directory line when it lies deeper (the implied subdirectory). `member` is the
  // path as the archiver knows it, when it differs from the one shown. A directory line
  // carries the stamp of the directory's own entry, or else the newest of the members
  // below it.
  void AddMember(std::string_view path, bool directory, uint64_t size, uint32_t stamp,
                 std::string_view comment, std::string_view member = {});
  // A line as it stands, for readers without paths.
  void Add(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
           std::string_view comment, std::string_view member);
  // Whether every member goes to the EachMember given (a reader that makes its own lines
  // hands them over with Add instead).
  bool HandsMembers() const { return static_cast<bool>(each_); }
  // Hands the name to the progress for the first line and every 256th after it.
  void Progress(std::string_view name);
  // Ends the list with "..", and gives it.
  Listing Finish();
  // Gives what was added so far, without "..", with the message.
  Listing Stop(std::string_view message);
  std::string archiveComment;
  bool totalsLine = false;
  // ARJ hands every member below the level to its directory line, and its size counts in
  // the level's total; the other readers leave the deeper members out of it.
  bool deeperInTotal = false;

 private:
  struct DirectoryLine {
    std::string name;
    uint32_t stamp = 0;
    std::string comment;
    bool ownEntry = false;
  };
  Listing Take();
  // A directory line for a member below the level.
  void Imply(std::string_view name, uint64_t size, uint32_t stamp);
  void AddSize(uint64_t size);
  std::string prefix_;
  ListProgress progress_;
  EachMember each_;
  uint64_t offered_ = 0;
  std::vector<DirectoryLine> dirs_;  // in the order added; shown last-added first
  std::unordered_map<std::string, size_t> dirIndex_;
  std::vector<panel::PanelLine> files_;
  std::vector<std::string> fileNames_, fileMembers_, fileComments_;
  std::vector<uint64_t> fileSizes_;
  std::vector<uint32_t> fileStamps_;
  int64_t total_ = 0;
};

// An entry line: name field (a longer name shifts the rest), size or <DIR>, stamp,
// comment, cut or padded to 90, then the packed stamp in decimal.
panel::PanelLine EntryLine(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                           std::string_view comment);

// A name stored as UTF-8 in the form the panel draws (code page 437).
std::string FromUtf8Name(std::string_view utf8);
// A name stored without a word on its encoding: valid UTF-8 beyond ASCII (as archivers on
// Linux write it) goes the UTF-8 way; anything else is code page 437 already (as DOS
// archivers write it).
std::string StoredName(std::string_view stored);
// Bytes up to the first zero, at most cap of them.
std::string CString(std::string_view bytes, size_t cap);

}  // namespace archive_readers
