/*
 * Reads and writes DOS files as fixed-size records or as lines of text, and can build new content
 * under a temporary name that takes the target's place only once it is complete. Both file classes
 * own one open drive file and one replacement helper, and opening another file first closes or
 * drops what they had. While the helper's temporary name is not empty, that file is still to be
 * erased. Text goes through a single string buffer, used for reading or writing according to how
 * the file was opened, so written text reaches the drive when the buffer fills, at close or at
 * commit.
 */
#include "platform/dos/files.h"

#include <unistd.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/step.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/host_replace.h"
#include "platform/dos/machine.h"

namespace dos {
namespace {

static_assert(kDiskFull == core::kDosDiskFull && kInvalidHandle == core::kStopInvalidHandle);

constexpr char kCtrlZ = '\x1A';  // the end of a DOS text file, where one is written
constexpr size_t kTextBuffer = 65536;
constexpr size_t kMaxLine = 255;  // the longest string of the run-time library

int OpenOnDrive(std::string_view path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  Located where;
  int rc = Locate(path, where);
  return rc != kOk ? rc : where.drive->Open(where.path, mode, file);
}

// Turns use of a file that is not open into the invalid-handle stop instead of a null dereference.
DriveFile& Require(const std::unique_ptr<DriveFile>& file) {
  core::StopIf(!file, core::kStopInvalidHandle);
  return *file;
}

// The replacements this program holds, by canonical path: on a drive without host files
// (an image) nothing else tells them from a killed program's.
std::set<std::string>& HeldReplacements() {
  static std::set<std::string> held;
  return held;
}

// The handle is let go before the stop is raised, so a second close after a failed one finds
// nothing to do.
void CloseOrStop(std::unique_ptr<DriveFile>& file) {
  if (!file) return;
  int rc = file->Close();
  file.reset();
  core::StopIf(rc != kOk, core::kStopWriteFailed);
}

}  // namespace

// ---- Replacement ---------------------------------------------------------------------

Replacement::~Replacement() {
  Abandon();
}

int Replacement::Begin(std::string_view target, std::unique_ptr<DriveFile>& file) {
  Abandon();
  std::string canonical = Canonical(target);
  if (canonical.empty()) return kPathNotFound;
  // The backslash stays: "C:\DATA\X.TXT" gives "C:\DATA\", and a file in the root gives "C:\".
  std::string dir = canonical.substr(0, canonical.rfind('\\') + 1);
  int rc = kFileExists;
  for (int attempt = 0; rc == kFileExists && attempt < 100; ++attempt) {
    temp_ = dir + UniqueName();
    rc = OpenOnDrive(temp_, OpenMode::kCreateNew, file);
    // temp_ must already be set here, since Guard records it as the held name.
    if (rc == kOk && !Guard(*file)) {  // a cleaner took it before it was held: another name
      file.reset();
      rc = kFileExists;
    }
  }
  // The last name tried may belong to another program. Clearing it keeps a later Abandon from
  // erasing that file, and from removing an exit hook that was not added.
  if (rc != kOk) {
    temp_.clear();
    return rc;
  }
  target_ = canonical;
  // The hook holds its own copy of the name, so it does not depend on this object's later state.
  // Keep and Abandon must remove it, or a file already renamed or kept would be erased by name at
  // exit.
  exitHook_ = core::AddExitHook([temp = temp_] { Erase(temp); });
  return kOk;
}

// Not to disk: the rename that follows writes the file with its entry in one go.
int Replacement::Flush(std::unique_ptr<DriveFile>& file, bool toDisk) {
  // The file is closed even when the sync fails, and the earlier of the two errors is the one
  // returned. On success temp_ stays set, so the closed file is still erased unless Commit or the
  // caller goes on to Keep.
  int rc = toDisk ? file->Sync() : kOk;
  int closed = toDisk ? file->Close() : file->CloseForChange();
  file.reset();
  if (rc == kOk) rc = closed;
  if (rc != kOk) {
    Abandon();
    return rc;
  }
  core::Step("written");
  return kOk;
}

int Replacement::Commit(std::unique_ptr<DriveFile>& file) {
  int rc = Flush(file);
  if (rc == kOk) rc = Replace(temp_, target_);
  if (rc != kOk) {
    Abandon();
    return rc;
  }
  Keep();
  return kOk;
}

// Only the duty to erase ends here. The guard and the held name stay until Abandon, the next Begin
// or the destructor, so a cleanup meanwhile passes the file over.
void Replacement::Keep() {
  if (temp_.empty()) return;
  core::RemoveExitHook(exitHook_);
  temp_.clear();
}

// After Keep the name is empty, so this releases the hold and leaves the file alone. Calling it
// twice does no harm.
void Replacement::Abandon() {
  if (!temp_.empty()) {
    core::RemoveExitHook(exitHook_);
    Erase(temp_);
    temp_.clear();
  }
  Unguard();
}

bool Replacement::Guard(const DriveFile& file) {
  Unguard();
  const int fd = file.HostDescriptor();
  // Without a host descriptor guard_ stays -1 and the set of held names alone protects the file.
  if (fd >= 0 && (guard_ = GuardHostFile(fd)) < 0) return false;
  held_ = temp_;
  HeldReplacements().insert(held_);
  return true;
}

void Replacement::Unguard() {
  if (guard_ >= 0) close(guard_);
  guard_ = -1;
  if (!held_.empty()) HeldReplacements().erase(held_);
  held_.clear();
}

// Only upper-case digits match: "0A1B2C3D.$$$" does, "0a1b2c3d.$$$" does not. The length is tested
// first, so substr(8) cannot be out of range.
bool IsReplacementName(std::string_view name) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  return name.size() == 12 && name.substr(8) == ".$$$" &&
         std::all_of(name.begin(), name.begin() + 8, hex);
}

void RemoveStrayReplacements(std::string_view dir) {
  std::string host = HostPath(dir);
  if (!host.empty()) return RemoveUnguardedHostFiles(host, IsReplacementName);
  std::string canonical = Canonical(dir);
  // A host drive's directory without a host path is not there.
  if (canonical.empty() || !HostPath(canonical.substr(0, 3)).empty()) return;
  std::string prefix = canonical.back() == '\\' ? canonical : canonical + "\\";
  std::vector<std::string> strays;
  SearchRec rec;
  for (int rc = FindFirst(prefix + "*.$$$", kHidden | kSystem, rec); rc == kOk;
       rc = FindNext(rec)) {
    // Held names were built from a canonical directory with its backslash, so the prefix must have
    // the same form for this lookup to match.
    if (IsReplacementName(rec.name) && !HeldReplacements().count(prefix + rec.name)) {
      strays.push_back(prefix + rec.name);
    }
  }
  // Erased only after the search has ended, so the directory does not change under it.
  for (const std::string& stray : strays) Erase(stray);
}

// ---- RecordFile ----------------------------------------------------------------------

RecordFile::RecordFile(uint32_t recordSize) : recordSize_(recordSize) {}
RecordFile::~RecordFile() {
  Close();
}

int RecordFile::OpenWith(std::string_view path, OpenMode mode) {
  Close();
  return OpenOnDrive(path, mode, file_);
}

int RecordFile::Open(std::string_view path) {
  return OpenWith(path, OpenMode::kReadWrite);
}
int RecordFile::OpenRead(std::string_view path) {
  return OpenWith(path, OpenMode::kRead);
}
int RecordFile::Create(std::string_view path) {
  return OpenWith(path, OpenMode::kCreate);
}

int RecordFile::CreateReplacement(std::string_view target) {
  Close();
  return replacement_.Begin(target, file_);
}

int RecordFile::CommitReplacement() {
  Require(file_);
  return replacement_.Commit(file_);
}

int RecordFile::FlushReplacement(bool toDisk) {
  Require(file_);
  return replacement_.Flush(file_, toDisk);
}

void RecordFile::Close() {
  // A pending replacement is let go without Close, because an error in content about to be thrown
  // away must not stop the program. CloseOrStop below then finds no file.
  if (replacement_.Pending()) file_.reset();
  replacement_.Abandon();
  CloseOrStop(file_);
}

int64_t RecordFile::Size() {
  int64_t bytes = 0;
  core::StopOn(Require(file_).Size(bytes));
  // Only whole records count: 300 bytes in records of 128 give 2. Position rounds down in the same
  // way.
  return bytes / recordSize_;
}

int64_t RecordFile::Position() {
  int64_t at = Require(file_).Tell();
  core::StopIf(at < 0, core::kStopInvalidHandle);
  return at / recordSize_;
}

void RecordFile::Seek(int64_t record) {
  core::StopOn(Require(file_).Seek(record * static_cast<int64_t>(recordSize_)));
}

void RecordFile::Read(void* buffer, uint32_t count) {
  // Widened before multiplying: with a 64-bit size_t, 70000 records of 65536 bytes do not wrap at
  // 32 bits.
  size_t bytes = static_cast<size_t>(count) * recordSize_, done = 0;
  core::StopIf(Require(file_).Read(buffer, bytes, done) != kOk || done != bytes,
               core::kStopReadFailed);
}

uint32_t RecordFile::ReadSome(void* buffer, uint32_t count) {
  size_t done = 0;
  core::StopIf(Require(file_).Read(buffer, static_cast<size_t>(count) * recordSize_, done) != kOk,
               core::kStopReadFailed);
  // A partial record at the end is read but not counted: with 300 bytes left and records of 128
  // this gives 2, and the other 44 bytes lie uncounted in the buffer.
  return static_cast<uint32_t>(done / recordSize_);
}

int RecordFile::ReadSome(void* buffer, uint32_t count, uint32_t& got) {
  size_t done = 0;
  int rc = Require(file_).Read(buffer, static_cast<size_t>(count) * recordSize_, done);
  // Set on failure too, so the caller learns how many whole records were reported before the
  // error.
  got = static_cast<uint32_t>(done / recordSize_);
  // A medium gone or changed says so; anything else (a damaged chain) is a read fault.
  return rc == kOk || rc == kDriveNotReady || rc == kDiskChanged ? rc : kReadFailed;
}

void RecordFile::Write(const void* buffer, uint32_t count) {
  size_t bytes = static_cast<size_t>(count) * recordSize_, done = 0;
  core::StopIf(Require(file_).Write(buffer, bytes, done) != kOk || done != bytes,
               core::kStopWriteFailed);
}

int RecordFile::WriteSome(const void* buffer, uint32_t count) {
  size_t bytes = static_cast<size_t>(count) * recordSize_, done = 0;
  int rc = Require(file_).Write(buffer, bytes, done);
  // DOS reports a full disk as a successful write of fewer bytes, so a short count becomes an
  // error here.
  if (rc == kOk && done != bytes) rc = kDiskFull;
  return rc;
}

void RecordFile::Truncate() {
  core::StopOn(Require(file_).Truncate());
}

void RecordFile::Flush() {
  core::StopIf(Require(file_).Sync() != kOk, core::kStopWriteFailed);
}

// ---- TextFile ------------------------------------------------------------------------

TextFile::TextFile() = default;
TextFile::~TextFile() {
  Close();
}

int TextFile::OpenWith(std::string_view path, OpenMode mode, bool writing) {
  // Must come before writing_ changes: Close looks at the old value to decide whether buffered
  // text still has to be written.
  Close();
  int rc = OpenOnDrive(path, mode, file_);
  writing_ = writing;
  ended_ = false;
  writeError_ = kOk;
  buffer_.clear();
  pos_ = 0;
  return rc;
}

int TextFile::OpenRead(std::string_view path) {
  return OpenWith(path, OpenMode::kRead, false);
}
int TextFile::Create(std::string_view path) {
  return OpenWith(path, OpenMode::kCreate, true);
}

int TextFile::CreateReplacement(std::string_view target) {
  Close();
  writing_ = true;
  ended_ = false;
  writeError_ = kOk;
  return replacement_.Begin(target, file_);
}

int TextFile::CommitReplacement() {
  FlushBuffer();
  // An error from any earlier flush is kept in writeError_, so a replacement with a gap in its
  // text is not renamed into place.
  if (writeError_ == kOk) return replacement_.Commit(file_);
  file_.reset();
  replacement_.Abandon();
  return writeError_;
}

int TextFile::OpenAppend(std::string_view path) {
  uint8_t attr = 0;
  if (GetAttr(path, attr) != kOk) return Create(path);
  // Refused here because a read-write open of a read-only file can succeed with a read-only
  // handle, and the failure would then show only at a later write.
  if (attr & (kReadOnly | kDirectory)) return kAccessDenied;
  int rc = OpenWith(path, OpenMode::kReadWrite, true);
  if (rc != kOk) return rc;
  // Text goes on where the old text ended, in front of a final Ctrl-Z.
  int64_t size = 0;
  core::StopOn(file_->Size(size));
  if (size > 0) {
    char last = 0;
    size_t done = 0;
    core::StopOn(file_->Seek(size - 1));
    core::StopIf(file_->Read(&last, 1, done) != kOk, core::kStopReadFailed);
    if (last == kCtrlZ) {
      // Reading the byte moved past it, so the position goes back before the cut: of 6 bytes
      // ending in Ctrl-Z, 5 remain. Without a Ctrl-Z the read has already left the position at the
      // end, ready for appending.
      core::StopOn(file_->Seek(size - 1));
      core::StopOn(file_->Truncate());
    }
  }
  return kOk;
}

void TextFile::Close() {
  if (replacement_.Pending()) {
    file_.reset();
    replacement_.Abandon();
  }
  if (file_ && writing_) FlushBuffer();
  CloseOrStop(file_);
  buffer_.clear();
  pos_ = 0;
}

// Replaces the whole buffer, so it may be called only when pos_ has reached its end. Once ended_
// is set nothing more is read, even if bytes follow a Ctrl-Z.
bool TextFile::Fill() {
  if (ended_) return false;
  buffer_.resize(kTextBuffer);
  size_t done = 0;
  core::StopIf(Require(file_).Read(buffer_.data(), buffer_.size(), done) != kOk,
               core::kStopReadFailed);
  buffer_.resize(done);
  pos_ = 0;
  if (done == 0) ended_ = true;
  return done > 0;
}

bool TextFile::ReadLine(std::string& line) {
  core::StopIf(writing_, core::kStopNotOpenForInput);
  line.clear();
  bool got = false;
  // Past the longest line kept, the rest of the line is skipped as it is read.
  auto keep = [&](size_t from, size_t count) {
    // Takes up to 256 characters in total. 255 characters and a CR fit, and dropping the CR leaves
    // 255; a line of 256 is cut to 255 below.
    line.append(buffer_, from, std::min(count, kMaxLine + 1 - std::min(line.size(), kMaxLine + 1)));
  };
  while (pos_ < buffer_.size() || Fill()) {
    size_t stop = buffer_.find_first_of(std::string_view("\n\x1A", 2), pos_);
    if (stop == std::string::npos) {
      keep(pos_, buffer_.size() - pos_);
      pos_ = buffer_.size();
      // The line may go on in the next buffer. If the file ends instead, this text still counts as
      // a last line without an end.
      got = true;
      continue;
    }
    keep(pos_, stop - pos_);
    if (buffer_[stop] == kCtrlZ) {
      ended_ = true;
      buffer_.clear();
      pos_ = 0;
      break;
    }
    pos_ = stop + 1;
    got = true;
    break;
  }
  // One character more than kept was taken, so that a CR before the LF still goes.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  // An empty line gives true through got; a Ctrl-Z with nothing before it gives false.
  return got || !line.empty();
}

bool TextFile::Eof() {
  if (writing_) return true;
  // May fill the buffer but consumes nothing, so the next ReadLine starts at the same character.
  if (pos_ >= buffer_.size() && !Fill()) return true;
  return buffer_[pos_] == kCtrlZ;
}

void TextFile::Write(std::string_view text) {
  core::StopIf(!writing_, core::kStopNotOpenForOutput);
  // Checked now, since otherwise text for a closed file would sit in the buffer unnoticed until a
  // flush.
  Require(file_);
  buffer_.append(text);
  if (buffer_.size() >= kTextBuffer) FlushBuffer();
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::FlushBuffer() {
  size_t done = 0;
  // After a first error the writes are skipped and the text dropped, so the first code is the one
  // the commit returns.
  int rc = writeError_ == kOk ? Require(file_).Write(buffer_.data(), buffer_.size(), done) : kOk;
  if (rc == kOk && done != buffer_.size() && writeError_ == kOk) rc = kDiskFull;
  buffer_.clear();
  if (rc == kOk) return;
  core::StopIf(!replacement_.Pending(), core::kStopWriteFailed);
  writeError_ = rc;
}

}  // namespace dos
