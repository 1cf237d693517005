#include "catalogue/session/session.h"

#include <memory>
#include <optional>

#include "config/config.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace session {
namespace {

constexpr const char* kLockExtension = ".LCK";
constexpr const char* kRecordExtension = ".CSC";
constexpr const char* kRecordHeader = "CSC 1";
constexpr uint32_t kRecordMax = 4096;  // a few lines; anything longer is damage

Session* open = nullptr;

Notices& CurrentNotices() {
  static Notices notices;
  return notices;
}

std::string DirOf(const std::string& path) {
  return path.substr(0, path.rfind('\\') + 1);
}
std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('\\') + 1);
}

// TEST.CSP: TEST.~SP.
std::string SidePath(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < path.rfind('\\')) return path + ".~";
  std::string side = path;
  if (dot + 1 < side.size()) {
    side[dot + 1] = '~';
  } else {
    side += '~';
  }
  return side;
}

uint32_t Checksum(const std::string& text) {
  uint32_t sum = 2166136261u;  // FNV-1a
  for (unsigned char c : text) sum = (sum ^ c) * 16777619u;
  return sum;
}

std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path, uint32_t limit) {
  dos::RecordFile file(1);
  if (file.OpenRead(path) != dos::kOk) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int64_t>(file.Size(), limit)));
  if (!bytes.empty()) file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

void WriteWhole(dos::RecordFile& file, const std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The renames a commit record names: a replacement file (8 hex digits, ".$$$") and a file
// of the catalogue, both in its directory.
struct Rename {
  std::string temp, target;
};

struct RecordText {
  std::vector<Rename> renames;  // as many as could be read
  bool whole = false;           // header, every line and a matching end line
};

bool PlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." &&
         name != "..";
}

RecordText ParseRecord(const std::string& text, const std::string& baseName) {
  RecordText parsed;
  size_t pos = 0, lines = 0;
  std::string line;
  auto nextLine = [&] {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) return false;
    line = text.substr(pos, end - pos);
    pos = end + 2;
    return true;
  };
  if (!nextLine() || line != kRecordHeader) return parsed;
  while (nextLine()) {
    if (line.rfind("END ", 0) == 0) {
      std::string expected = std::to_string(lines) + " " +
                             std::to_string(Checksum(text.substr(0, pos - line.size() - 2)));
      parsed.whole = line.substr(4) == expected && pos == text.size();
      return parsed;
    }
    size_t space = line.find(' ');
    if (space == std::string::npos) return parsed;
    Rename rename{line.substr(0, space), line.substr(space + 1)};
    bool plain = PlainName(rename.temp) && PlainName(rename.target) && rename.temp.size() > 4 &&
                 rename.temp.ends_with(".$$$");
    if (!plain) return parsed;
    ++lines;
    if (rename.target.rfind(baseName + ".", 0) != 0) return parsed;
    parsed.renames.push_back(rename);
  }
  return parsed;
}

}  // namespace

std::string CatalogueBase() {
  return config::CatalogueFilePath("");
}

void SetNotices(Notices notices) {
  CurrentNotices() = std::move(notices);
}

Session::Session(std::string base, Access access) : access_(access), outer_(open) {
  std::string canonical = dos::Canonical(base);
  base_ = canonical.empty() ? std::move(base) : std::move(canonical);
  if (outer_ && outer_->base_ == base_) {
    if (access == Access::kChange && outer_->access_ == Access::kRead) {
      outer_->access_ = Access::kChange;
      outer_->Lock(true);
    }
    return;
  }
  outer_ = nullptr;
  previous_ = open;
  open = this;
  Lock(access == Access::kChange);
  Recover();
}

Session::~Session() {
  if (outer_) return;
  open = previous_;
  lock_.Release();
  const Notices& notices = CurrentNotices();
  for (const auto& [file, side] : damaged_) {
    if (notices.damagedTail) notices.damagedTail(file, side);
  }
}

Session* Session::Open() {
  return open;
}

void Session::LetGoWhile(const std::function<void()>& wait) {
  Session* owner = open;  // a joining session never becomes the open one
  if (!owner) return wait();
  owner->Commit();
  owner->lock_.Release();
  // Operations meanwhile run in sessions of their own, under the lock.
  open = owner->previous_;
  wait();
  open = owner;
  owner->Lock(owner->access_ == Access::kChange);
  owner->Recover();
}

std::shared_ptr<std::vector<uint8_t>> Session::Staged(const std::string& path) const {
  const Session& owner = outer_ ? *outer_ : *this;
  auto found = owner.staged_.find(dos::Canonical(path));
  return found == owner.staged_.end() ? nullptr : found->second.bytes;
}

bool Session::Stage(const std::string& path, uint32_t recordSize,
                    std::shared_ptr<std::vector<uint8_t>> bytes) {
  Session& owner = outer_ ? *outer_ : *this;
  std::string canonical = dos::Canonical(path);
  if (owner.access_ != Access::kChange || DirOf(canonical) != DirOf(owner.base_)) return false;
  owner.staged_[canonical] = File{recordSize, std::move(bytes)};
  return true;
}

void Session::Lock(bool exclusive) {
  std::string path = base_ + kLockExtension;
  if (lock_.Take(path, exclusive, false) != dos::kLockViolation) return;
  auto wait = [&] { lock_.Take(path, exclusive, true); };
  const Notices& notices = CurrentNotices();
  if (notices.waiting) {
    notices.waiting(wait);
  } else {
    wait();
  }
}

void Session::Recover() {
  std::string record = base_ + kRecordExtension;
  if (!dos::FileExists(record)) return;
  bool reading = access_ == Access::kRead;
  if (reading) Lock(true);
  // Reading goes on with the files as they are where they cannot be mended (a copy of
  // the catalogue on a read-only medium); a change cannot.
  auto check = [reading](int rc) {
    if (!reading) core::StopOn(rc);
  };
  if (std::optional<std::vector<uint8_t>> bytes = ReadWhole(record, kRecordMax)) {
    std::string dir = DirOf(base_);
    RecordText parsed = ParseRecord(std::string(bytes->begin(), bytes->end()), NameOf(base_));
    for (const Rename& rename : parsed.renames) {
      std::string temp = dir + rename.temp;
      if (!dos::FileExists(temp)) continue;  // renamed before the program ended
      if (parsed.whole) {
        check(dos::Replace(temp, dir + rename.target));
      } else {
        dos::Erase(temp);
      }
    }
    check(dos::Erase(record));
  }
  if (reading) Lock(false);
}

void Session::Commit() {
  if (outer_ || access_ != Access::kChange || staged_.empty()) return;
  std::vector<std::string> paths;
  for (const auto& [path, file] : staged_) paths.push_back(path);
  for (const std::string& path : paths) KeepDamagedTail(path, staged_[path].recordSize);
  PutInPlace();
  staged_.clear();
}

void Session::KeepDamagedTail(const std::string& path, uint32_t recordSize) {
  uint32_t size = 0;
  if (recordSize <= 1 || dos::GetSize(path, size) != dos::kOk || size % recordSize == 0) return;
  uint32_t tail = size % recordSize;
  std::vector<uint8_t> bytes(tail);
  dos::RecordFile file(1);
  core::StopOn(file.OpenRead(path));
  file.Seek(size - tail);
  file.Read(bytes.data(), tail);
  file.Close();
  std::string side = SidePath(path);
  std::vector<uint8_t> kept;
  if (std::shared_ptr<std::vector<uint8_t>> staged = Staged(side)) {
    kept = *staged;
  } else if (std::optional<std::vector<uint8_t>> old = ReadWhole(side, UINT32_MAX)) {
    kept = std::move(*old);
  }
  kept.insert(kept.end(), bytes.begin(), bytes.end());
  staged_[side] = File{1, std::make_shared<std::vector<uint8_t>>(std::move(kept))};
  damaged_.emplace_back(path, side);
}

void Session::PutInPlace() {
  if (staged_.size() == 1) {  // one file is replaced in one step anyway
    const auto& [path, file] = *staged_.begin();
    dos::RecordFile out(1);
    core::StopOn(out.CreateReplacement(path));
    WriteWhole(out, *file.bytes);
    core::StopOn(out.CommitReplacement());
    return;
  }
  std::vector<std::unique_ptr<dos::RecordFile>> outs;
  std::vector<Rename> renames;
  std::string text = std::string(kRecordHeader) + "\r\n";
  for (const auto& [path, file] : staged_) {
    outs.push_back(std::make_unique<dos::RecordFile>(1));
    core::StopOn(outs.back()->CreateReplacement(path));
    WriteWhole(*outs.back(), *file.bytes);
    std::string temp = outs.back()->ReplacementName();
    core::StopOn(outs.back()->FlushReplacement());
    renames.push_back({temp, path});
    text += NameOf(temp) + " " + NameOf(path) + "\r\n";
  }
  text += "END " + std::to_string(renames.size()) + " " + std::to_string(Checksum(text)) + "\r\n";

  std::string record = base_ + kRecordExtension;
  dos::RecordFile out(1);
  core::StopOn(out.Create(record));
  out.Write(text.data(), static_cast<uint32_t>(text.size()));
  out.Flush();
  out.Close();
  // From here the record answers for the replacement files: a stop before the last rename
  // leaves them to the next session, which completes the change.
  for (auto& file : outs) file->KeepReplacement();
  for (const Rename& rename : renames) core::StopOn(dos::Replace(rename.temp, rename.target));
  core::StopOn(dos::Erase(record));
}

}  // namespace session
