#include "archive_readers/entries.h"

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/dos/host_text.h"
#include "text/text.h"

namespace archive_readers {

bool MemoryBytes::Read(uint64_t offset, void* buffer, size_t n) {
  if (offset > data_.size() || n > data_.size() - offset) return false;
  std::copy_n(data_.data() + offset, n, static_cast<char*>(buffer));
  return true;
}

bool BufferedBytes::Read(uint64_t offset, void* buffer, size_t n) {
  constexpr size_t kWindow = 64 * 1024;
  if (offset >= start_ && offset - start_ + n <= window_.size()) {
    std::copy_n(window_.data() + (offset - start_), n, static_cast<char*>(buffer));
    return true;
  }
  if (n > kWindow || offset > Size()) return inner_.Read(offset, buffer, n);
  window_.resize(static_cast<size_t>(std::min<uint64_t>(kWindow, Size() - offset)));
  start_ = offset;
  if (!inner_.Read(offset, window_.data(), window_.size())) {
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

std::string CString(std::string_view bytes, size_t cap) {
  bytes = bytes.substr(0, std::min(bytes.find('\0'), cap));
  return std::string(bytes);
}

std::string FromUtf8Name(std::string_view utf8) {
  return core::Utf8ToCp437(utf8);
}

panel::PanelLine EntryLine(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                           std::string_view comment) {
  std::string line = "  ";
  if (attr & kDirectoryAttr) {
    // Cut so that <DIR> stays where the browser looks for it; the listing keeps the name.
    line += text::SpacePaddedRight(name.substr(0, 14), 14) + "<DIR>    ";
  } else {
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
  for (char c : dos::DosText(comment)) line += (c == '\n' || c == '\r') ? ' ' : c;
  line = text::SpacePaddedRight(line.substr(0, std::min<size_t>(line.size(), 90)), 90);
  return line + std::to_string(static_cast<int32_t>(stamp));
}

void EntryList::Progress(std::string_view name) {
  if (progress_ && offered_++ % 256 == 0) progress_(std::string(name));
}

void EntryList::Add(std::string_view name, uint8_t attr, uint64_t size, uint32_t stamp,
                    std::string_view comment, std::string_view member) {
  Progress(name);
  // Sizes of 64 bits from hostile headers: the sum stops at the largest value.
  total_ = static_cast<int64_t>(std::min<uint64_t>(
      static_cast<uint64_t>(total_) + std::min<uint64_t>(size, INT64_MAX), INT64_MAX));
  if ((attr & kDirectoryAttr) && !dirKeys_.emplace(name).second) return;
  panel::PanelLine line = EntryLine(name, attr, size, stamp, comment);
  if (attr & kDirectoryAttr) {
    dirs_.push_back(std::move(line));
    dirNames_.emplace_back(name);
  } else {
    files_.push_back(std::move(line));
    fileNames_.emplace_back(name);
    fileMembers_.emplace_back(member);
  }
}

void EntryList::AddMember(std::string_view stored, bool directory, uint64_t size, uint32_t stamp,
                          std::string_view comment, std::string_view member) {
  std::string path(stored.substr(0, kNameCap));
  std::replace(path.begin(), path.end(), '/', '\\');
  while (!path.empty() && path.back() == '\\') {
    path.pop_back();
    directory = true;
  }
  if (path.compare(0, prefix_.size(), prefix_) != 0) return;
  std::string rest = path.substr(prefix_.size());
  if (rest.empty()) return;  // the level's own directory entry
  size_t slash = rest.find('\\');
  if (slash != std::string::npos) {
    Add(rest.substr(0, slash), kDirectoryAttr, 0, 0, "", "");
  } else if (directory) {
    Add(rest, kDirectoryAttr, 0, stamp, comment, "");
  } else {
    Add(rest, 0, size, stamp, comment, member.empty() ? stored : member);
  }
}

Listing EntryList::Take() {
  Listing out;
  out.lines.reserve(dirs_.size() + files_.size());
  out.lines.assign(dirs_.rbegin(), dirs_.rend());
  out.names.assign(dirNames_.rbegin(), dirNames_.rend());
  out.names.insert(out.names.end(), fileNames_.begin(), fileNames_.end());
  out.members.assign(dirs_.size(), "");
  out.lines.insert(out.lines.end(), files_.begin(), files_.end());
  out.members.insert(out.members.end(), fileMembers_.begin(), fileMembers_.end());
  out.total = total_;
  out.comment = archiveComment;
  out.totalsLine = totalsLine;
  return out;
}

Listing EntryList::Finish() {
  Add("..", kDirectoryAttr, 0, 0, "", "");
  return Take();
}

Listing EntryList::Stop(std::string_view message) {
  Listing out = Take();
  out.message = message;
  return out;
}

}  // namespace archive_readers
