/*
 * Turns the members an archive reader finds into one level of a listing, or passes them straight
 * to a callback when the list was made with one. A reader feeds full paths to AddMember, which
 * keeps what lies under the prefix, sends direct children to Add and folds deeper ones into a
 * directory line through Imply. Directories and files gather in separate vectors until Finish or
 * Stop joins them through Take. The byte sources and name conversions that readers share are here
 * too.
 */
#include "archive_readers/entries.h"

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/dos/host_text.h"
#include "text/text.h"

namespace archive_readers {

// Compares by subtraction, so a huge offset cannot wrap: with 10 bytes held, offset 8 and n 3 fail
// because 3 > 2.
bool MemoryBytes::Read(uint64_t offset, void* buffer, size_t n) {
  if (offset > data_.size() || n > data_.size() - offset) return false;
  std::copy_n(data_.data() + offset, n, static_cast<char*>(buffer));
  return true;
}

bool BufferedBytes::Read(uint64_t offset, void* buffer, size_t n) {
  constexpr size_t kWindow = 64 * 1024;
  // Offsets from hostile headers run up to 2^64: no sum of them is believed.
  if (offset >= start_ && offset - start_ <= window_.size() &&
      n <= window_.size() - (offset - start_)) {
    std::copy_n(window_.data() + (offset - start_), n, static_cast<char*>(buffer));
    return true;
  }
  // A start past the end must leave here, since Size() - offset would wrap below.
  if (n > kWindow || offset > Size()) return inner_.Read(offset, buffer, n);
  // Near the end the window shrinks to the bytes left, and a request for more than those fails.
  window_.resize(static_cast<size_t>(std::min<uint64_t>(kWindow, Size() - offset)));
  start_ = offset;
  if (!inner_.Read(offset, window_.data(), window_.size())) {
    // Without this, later reads could be served bytes that never arrived.
    window_.clear();
    return false;
  }
  if (n > window_.size()) return false;
  std::copy_n(window_.data(), n, static_cast<char*>(buffer));
  return true;
}

std::string ArchiveEntryName(const panel::PanelLine& line) {
  return panel::EntryName(line);
}

// With no zero byte, find gives npos and the cap decides; substr stops at the real length if that
// is shorter.
std::string CString(std::string_view bytes, size_t cap) {
  bytes = bytes.substr(0, std::min(bytes.find('\0'), cap));
  return std::string(bytes);
}

std::string FromUtf8Name(std::string_view utf8) {
  return core::Utf8ToCp437(utf8);
}

std::string StoredName(std::string_view stored) {
  return dos::ForEachUtf8(stored, [](char32_t) {}) ? FromUtf8Name(stored) : std::string(stored);
}

panel::PanelLine EntryLine(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                           std::string_view comment) {
  std::string line = "  ";
  if (attr & kDirectoryAttr) {
    // Cut so that <DIR> stays where the browser looks for it; the listing keeps the name.
    line += text::SpacePaddedRight(name.substr(0, 14), 14) + "<DIR>    ";
  } else {
    // The first dot splits the name: "a.b.c" shows "a" in 8 columns and "b.c" in 3.
    size_t dot = name.find('.');
    if (dot == std::string_view::npos || name == "..") {
      line += text::SpacePaddedRight(name, 12);
    } else {
      line += text::SpacePaddedRight(name.substr(0, dot), 8) + " " +
              text::SpacePaddedRight(name.substr(dot + 1), 3);
    }
    line += panel::LengthField(size) + " ";
  }
  line += text::StampText(stamp) + " ";
  // Line breaks in a comment become spaces, so the entry stays one line.
  for (char c : dos::DosText(comment)) line += (c == '\n' || c == '\r') ? ' ' : c;
  line = text::SpacePaddedRight(line.substr(0, std::min<size_t>(line.size(), 90)), 90);
  // The signed cast makes high stamps negative: 0x80000000 prints as -2147483648.
  return line + std::to_string(static_cast<int32_t>(stamp));
}

void EntryList::Progress(std::string_view name) {
  if (progress_ && offered_++ % 256 == 0) progress_(std::string(name));
}

// Both terms are at most INT64_MAX, so their unsigned sum cannot wrap before it is clamped.
void EntryList::AddSize(uint64_t size) {
  // Sizes of 64 bits from hostile headers: the sum stops at the largest value.
  total_ = static_cast<int64_t>(std::min<uint64_t>(
      static_cast<uint64_t>(total_) + std::min<uint64_t>(size, INT64_MAX), INT64_MAX));
}

void EntryList::Add(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                    std::string_view comment, std::string_view member) {
  if (each_) {
    each_({std::string(name), std::string(member), (attr & kDirectoryAttr) != 0, size, stamp,
           std::string(comment)});
    return;
  }
  Progress(name);
  AddSize(size);
  if (attr & kDirectoryAttr) {
    auto [at, added] = dirIndex_.emplace(name, dirs_.size());
    if (added) dirs_.push_back({std::string(name), stamp, std::string(comment), false});
    DirectoryLine& dir = dirs_[at->second];
    // The directory's own entry replaces a line made by Imply, stamp and comment included; later
    // duplicates change nothing.
    if (!dir.ownEntry) dir = {std::string(name), stamp, std::string(comment), true};
    return;
  }
  // The file vectors grow together, because Take relies on equal positions in them.
  files_.push_back(EntryLine(name, attr, size, stamp, comment));
  fileSizes_.push_back(size);
  fileStamps_.push_back(stamp);
  fileNames_.emplace_back(name);
  fileMembers_.emplace_back(member);
  fileComments_.emplace_back(comment);
}

void EntryList::Imply(std::string_view name, uint64_t size, uint32_t stamp) {
  Progress(name);
  if (deeperInTotal) AddSize(size);
  auto [at, added] = dirIndex_.emplace(name, dirs_.size());
  if (added) dirs_.push_back({std::string(name), stamp, "", false});
  DirectoryLine& dir = dirs_[at->second];
  if (!dir.ownEntry) dir.stamp = std::max(dir.stamp, stamp);
}

void EntryList::AddMember(std::string_view stored, bool directory, uint64_t size, uint32_t stamp,
                          std::string_view comment, std::string_view member) {
  std::string path(stored.substr(0, kNameCap));
  std::replace(path.begin(), path.end(), '/', '\\');
  // A trailing separator marks a directory whatever the caller said: "docs/" becomes the directory
  // "docs".
  while (!path.empty() && path.back() == '\\') {
    path.pop_back();
    directory = true;
  }
  // Comes before the prefix test, so members of all levels reach the callback.
  if (each_) {
    if (!path.empty()) {
      each_({path, std::string(member.empty() ? stored : member), directory, size, stamp,
             std::string(comment)});
    }
    return;
  }
  if (path.compare(0, prefix_.size(), prefix_) != 0) return;
  std::string rest = path.substr(prefix_.size());
  if (rest.empty()) return;  // the level's own directory entry
  size_t slash = rest.find('\\');
  // Under the prefix "A\", "A\B\c.txt" leaves "B\c.txt" and so yields the directory line "B".
  if (slash != std::string::npos) {
    Imply(rest.substr(0, slash), directory ? 0 : size, stamp);
  } else if (directory) {
    Add(rest, kDirectoryAttr, 0, stamp, comment, "");
  } else {
    Add(rest, 0, size, stamp, comment, member.empty() ? stored : member);
  }
}

// Walks the directories backwards, so the ".." that Finish adds last comes out first. Each output
// vector gets directories before files, which keeps one index valid across all of them.
Listing EntryList::Take() {
  Listing out;
  out.lines.reserve(dirs_.size() + files_.size());
  for (auto dir = dirs_.rbegin(); dir != dirs_.rend(); ++dir) {
    out.lines.push_back(EntryLine(dir->name, kDirectoryAttr, 0, dir->stamp, dir->comment));
    out.names.push_back(dir->name);
    out.comments.push_back(dir->comment);
    out.sizes.push_back(0);
    out.stamps.push_back(dir->stamp);
  }
  out.sizes.insert(out.sizes.end(), fileSizes_.begin(), fileSizes_.end());
  out.stamps.insert(out.stamps.end(), fileStamps_.begin(), fileStamps_.end());
  out.names.insert(out.names.end(), fileNames_.begin(), fileNames_.end());
  out.comments.insert(out.comments.end(), fileComments_.begin(), fileComments_.end());
  out.members.assign(dirs_.size(), "");
  out.lines.insert(out.lines.end(), files_.begin(), files_.end());
  out.members.insert(out.members.end(), fileMembers_.begin(), fileMembers_.end());
  out.total = total_;
  out.comment = archiveComment;
  out.totalsLine = totalsLine;
  return out;
}

Listing EntryList::Finish() {
  // With a callback, Add would hand ".." over as if it were a member.
  if (!each_) Add("..", kDirectoryAttr, 0, 0, "", "");
  return Take();
}

Listing EntryList::Stop(std::string_view message) {
  Listing out = Take();
  out.message = message;
  return out;
}

}  // namespace archive_readers
