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

// Why the directory (with its backslash) cannot hold a change: it is not there, or not its
// drive; none when it is there.
dos::Fault DirectoryFault(const std::string& dir) {
  std::string path = dir.size() > 3 ? dir.substr(0, dir.size() - 1) : dir;  // "C:\" stays
  uint8_t attr = 0;
  int rc = dos::GetAttr(path, attr);
  if (rc == dos::kOk && !(attr & dos::kDirectory)) rc = dos::kPathNotFound;
  return {rc == dos::kFileNotFound ? dos::kPathNotFound : rc, rc == dos::kOk ? "" : path};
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

// Opens a replacement of target and writes bytes to it; a DOS error when either fails.
int WriteReplacement(dos::RecordFile& file, const std::string& target,
                     const std::vector<uint8_t>& bytes) {
  int rc = file.CreateReplacement(target);
  if (rc == dos::kOk && !bytes.empty())
    rc = file.WriteSome(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return rc;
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

Session::Session(std::string base, Access access) : access_(access), opened_(access), outer_(open) {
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
  // A change in a directory that is not there (its medium taken out) fails at once, even
  // one that would find nothing to change: the catalogue reads as empty there.
  if (access == Access::kChange) fault_ = DirectoryFault(DirOf(base_));
  if (!fault_ && Lock(access == Access::kChange)) Recover();
}

Session::~Session() {
  if (outer_) return;
  open = previous_;
  lock_.Release();
  const Notices& notices = CurrentNotices();
  if (!notices.damagedTail) return;
  for (const auto& [file, side] : damaged_) {
    found_.erase(file);
    notices.damagedTail(file, side, Tail::kKept);
  }
  for (const std::string& file : found_) notices.damagedTail(file, SidePath(file), Tail::kFound);
}

Session* Session::Open() {
  return open;
}

void Session::LetGoWhile(const std::function<void()>& wait) {
  Session* owner = open;  // a joining session never becomes the open one
  if (!owner) return wait();
  owner->Commit();  // a failure stays with the change, whose own Commit gives it
  owner->lock_.Release();
  // Operations meanwhile run in sessions of their own, under the lock.
  open = owner->previous_;
  wait();
  open = owner;
  if (!owner->fault_ && owner->Lock(owner->access_ == Access::kChange)) owner->Recover();
}

std::shared_ptr<std::vector<uint8_t>> Session::Staged(const std::string& path) const {
  const Session& owner = outer_ ? *outer_ : *this;
  auto found = owner.staged_.find(dos::Canonical(path));
  return found == owner.staged_.end() ? nullptr : found->second.bytes;
}

bool Session::Stage(const std::string& path, uint32_t recordSize,
                    std::shared_ptr<std::vector<uint8_t>> bytes) {
  Session& owner = Owner();
  std::string canonical = dos::Canonical(path);
  if (owner.access_ != Access::kChange || DirOf(canonical) != DirOf(owner.base_)) return false;
  owner.derived_.erase(canonical);
  if (!owner.fault_) owner.staged_[canonical] = File{recordSize, std::move(bytes)};
  return true;
}

std::shared_ptr<Derived> Session::DerivedOf(const std::string& path) const {
  const Session& owner = outer_ ? *outer_ : *this;
  auto found = owner.derived_.find(dos::Canonical(path));
  return found == owner.derived_.end() ? nullptr : found->second;
}

bool Session::Derive(const std::string& path, std::shared_ptr<Derived> derived) {
  Session& owner = Owner();
  std::string canonical = dos::Canonical(path);
  if (owner.access_ != Access::kChange || owner.fault_ || DirOf(canonical) != DirOf(owner.base_))
    return false;
  owner.derived_[canonical] = std::move(derived);
  return true;
}

void Session::NoteDamagedTail(const std::string& path) {
  Owner().found_.insert(dos::Canonical(path));
}

bool Session::Lock(bool exclusive) {
  std::string path = base_ + kLockExtension;
  if (lock_.Take(path, exclusive, false) != dos::kLockViolation) return true;
  const Notices& notices = CurrentNotices();
  if (!notices.waiting) {
    lock_.Take(path, exclusive, true);
    return true;
  }
  LockWait wait{.take = [&](int ms) { return lock_.TakeWithin(exclusive, ms) == dos::kOk; },
                .holder = [&] { return lock_.Holder(); }};
  if (notices.waiting(wait)) return true;
  lock_.Release();
  if (!fault_) fault_ = {dos::kLockViolation, path};
  return false;
}

void Session::Recover() {
  std::string record = base_ + kRecordExtension;
  if (!dos::FileExists(record)) return;
  bool reading = access_ == Access::kRead;
  if (reading && !Lock(true)) return;  // not waited for: the files as they are
  // Reading goes on with the files as they are where they cannot be mended (a copy of
  // the catalogue on a read-only medium); a change cannot.
  auto check = [&](int rc, const std::string& file) {
    if (!reading && rc != dos::kOk && !fault_) fault_ = {rc, file};
  };
  if (std::optional<std::vector<uint8_t>> bytes = ReadWhole(record, kRecordMax)) {
    std::string dir = DirOf(base_);
    RecordText parsed = ParseRecord(std::string(bytes->begin(), bytes->end()), NameOf(base_));
    for (const Rename& rename : parsed.renames) {
      std::string temp = dir + rename.temp;
      if (!dos::FileExists(temp)) continue;  // renamed before the program ended
      if (parsed.whole) {
        check(dos::Replace(temp, dir + rename.target), dir + rename.target);
      } else {
        dos::Erase(temp);
      }
    }
    check(dos::Erase(record), record);
  }
  if (reading) Lock(false);
}

dos::Fault Session::Commit() {
  // A change that joined a read session made it a change, and puts it in place itself.
  if (outer_ && outer_->opened_ == Access::kChange) return {};
  Session& owner = Owner();
  if (owner.access_ != Access::kChange) return {};
  owner.derived_.clear();  // past this point other programs may change the files
  if (owner.fault_) return owner.fault_;
  // Under the lock held alone no program of this catalogue writes; the guard of each
  // replacement tells those of other programs in the directory.
  dos::RemoveStrayReplacements(DirOf(owner.base_));
  if (owner.staged_.empty()) return {};
  std::vector<std::string> paths;
  for (const auto& [path, file] : owner.staged_) paths.push_back(path);
  for (const std::string& path : paths) {
    if (dos::Fault fault = owner.KeepDamagedTail(path, owner.staged_[path].recordSize)) {
      owner.fault_ = fault;
      break;
    }
  }
  if (!owner.fault_) owner.fault_ = owner.PutInPlace();
  owner.staged_.clear();
  if (owner.fault_) owner.damaged_.clear();  // nothing was kept aside
  return owner.fault_;
}

dos::Fault Session::KeepDamagedTail(const std::string& path, uint32_t recordSize) {
  uint32_t size = 0;
  if (recordSize <= 1 || dos::GetSize(path, size) != dos::kOk || size % recordSize == 0) return {};
  uint32_t tail = size % recordSize;
  std::vector<uint8_t> bytes(tail);
  dos::RecordFile file(1);
  if (int rc = file.OpenRead(path)) return {rc, path};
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
  return {};
}

dos::Fault Session::PutInPlace() {
  if (staged_.size() == 1) {  // one file is replaced in one step anyway
    const auto& [path, file] = *staged_.begin();
    dos::RecordFile out(1);
    int rc = WriteReplacement(out, path, *file.bytes);
    if (rc == dos::kOk) rc = out.CommitReplacement();
    return {rc, rc == dos::kOk ? "" : path};
  }
  // Until the commit record is in place nothing has changed: a failure drops the
  // replacement files made so far and leaves every file as it was.
  std::vector<std::unique_ptr<dos::RecordFile>> outs;
  std::vector<Rename> renames;
  std::string text = std::string(kRecordHeader) + "\r\n";
  for (const auto& [path, file] : staged_) {
    outs.push_back(std::make_unique<dos::RecordFile>(1));
    int rc = WriteReplacement(*outs.back(), path, *file.bytes);
    std::string temp = outs.back()->ReplacementName();
    if (rc == dos::kOk) rc = outs.back()->FlushReplacement();
    if (rc != dos::kOk) return {rc, path};
    renames.push_back({temp, path});
    text += NameOf(temp) + " " + NameOf(path) + "\r\n";
  }
  text += "END " + std::to_string(renames.size()) + " " + std::to_string(Checksum(text)) + "\r\n";

  std::string record = base_ + kRecordExtension;
  dos::RecordFile out(1);
  int rc = WriteReplacement(out, record, std::vector<uint8_t>(text.begin(), text.end()));
  if (rc == dos::kOk) rc = out.CommitReplacement();
  if (rc != dos::kOk) return {rc, record};
  // From here the record answers for the replacement files: a stop before the last rename
  // leaves them to the next session, which completes the change.
  for (auto& file : outs) file->KeepReplacement();
  for (const Rename& rename : renames) core::StopOn(dos::Replace(rename.temp, rename.target));
  core::StopOn(dos::Erase(record));
  return {};
}

}  // namespace session
