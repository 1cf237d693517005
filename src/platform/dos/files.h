// Files of fixed-size records and text files, as the DOS run-time library had them.
// Opening reports a DOS error code; once a file is open, a failed read, write, seek or
// truncate is the run-time error stop (core::StopOn: 100 read, 101 write, else the
// DOS code).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dos {

class DriveFile;
enum class OpenMode;

// A file being written to replace another in one step: the new content goes to a file of
// a unique name (8 hex digits, extension $$$) in the target's directory, created
// exclusively, so that two programs rewriting one file never share it. Committing flushes
// it to the disk and puts it in the target's place (dos::Replace); a failed commit, a
// close without one and the run-time error stop remove it. A change of several files
// flushes each first and renames them once all are on the disk: Flush, then Keep, which
// leaves the file (by then named in a record of the renames) to the caller. While the
// Replacement lives, its file is held (see RemoveStrayReplacements), kept or not.
class Replacement {
 public:
  ~Replacement();
  int Begin(std::string_view target, std::unique_ptr<DriveFile>& file);
  int Commit(std::unique_ptr<DriveFile>& file);
  // To the disk (unless toDisk is false) and closed, not renamed.
  int Flush(std::unique_ptr<DriveFile>& file, bool toDisk = true);
  void Keep();
  void Abandon();
  bool Pending() const { return !temp_.empty(); }
  const std::string& Temp() const { return temp_; }  // canonical DOS path

 private:
  bool Guard(const DriveFile& file);
  void Unguard();

  std::string temp_, target_;
  std::string held_;  // the file held, canonical
  int exitHook_ = -1;
  int guard_ = -1;  // the host descriptor that holds it
};

// Whether name is one that Replacement gives ("0A1B2C3D.$$$").
bool IsReplacementName(std::string_view name);
// Removes the replacement files in the directory that no live program writes (one that a
// killed program left). On the host a live program holds an flock on each of its own. A
// disk image has no such locks, but it has one writer: another program that writes to it
// meanwhile is seen as another disk in the drive, which stops this program's operation
// before it writes anything; so there a replacement this program does not hold is a
// killed program's.
void RemoveStrayReplacements(std::string_view dir);

class RecordFile {
 public:
  explicit RecordFile(uint32_t recordSize = 1);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  int Open(std::string_view path);  // existing file, read and write (read only if denied)
  int OpenRead(std::string_view path);
  int Create(std::string_view path);  // new or emptied, archive attribute
  // Opens a Replacement of target for writing; CommitReplacement puts it in place and
  // gives the DOS error of a failure.
  int CreateReplacement(std::string_view target);
  int CommitReplacement();
  // The two steps of a replacement renamed later by the caller: flush and close, then
  // keep the file (whose name ReplacementName gives) from being removed. A new file whose
  // loss would cost nothing (the copy of a file that stays) may skip the flush (toDisk
  // false), as cp does: its bytes then reach the medium with the rename.
  int FlushReplacement(bool toDisk = true);
  const std::string& ReplacementName() const { return replacement_.Temp(); }
  void KeepReplacement() { replacement_.Keep(); }
  bool IsOpen() const { return file_ != nullptr; }
  void Close();  // a replacement not committed or kept is dropped

  uint32_t RecordSize() const { return recordSize_; }
  int64_t Size();      // in records
  int64_t Position();  // in records
  void Seek(int64_t record);
  // Reads up to count records; a short read at the end is the run-time error 100.
  void Read(void* buffer, uint32_t count = 1);
  // Reads whatever is left up to count records without the stop; gives records read.
  uint32_t ReadSome(void* buffer, uint32_t count);
  // The same without the stop for a failed read either: kDriveNotReady for a medium taken
  // out, kDiskChanged for another disk, else kReadFailed (a damaged file); got the
  // records read.
  int ReadSome(void* buffer, uint32_t count, uint32_t& got);
  void Write(const void* buffer, uint32_t count = 1);
  // Writes count records without the stop: the DOS error of a failed or short write.
  int WriteSome(const void* buffer, uint32_t count);
  void Truncate();  // at the current position
  void Flush();     // to stable storage

 private:
  int OpenWith(std::string_view path, OpenMode mode);
  std::unique_ptr<DriveFile> file_;
  Replacement replacement_;
  uint32_t recordSize_;
};

class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  int OpenRead(std::string_view path);
  int Create(std::string_view path);
  int OpenAppend(std::string_view path);           // creates when missing
  int CreateReplacement(std::string_view target);  // as RecordFile's
  // A write of the replacement that failed (a full disk) is no stop, since nothing was in
  // place yet: its DOS error is given here, and the replacement goes.
  int CommitReplacement();
  bool IsOpen() const { return file_ != nullptr; }
  void Close();  // a replacement not committed is dropped

  // Reads one line without its end (CR LF or a bare LF), at most its first 255
  // characters (the rest of a longer line is skipped); false at the end of the file.
  bool ReadLine(std::string& line);
  bool Eof();
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text and CR LF

 private:
  int OpenWith(std::string_view path, OpenMode mode, bool writing);
  bool Fill();
  void FlushBuffer();
  std::unique_ptr<DriveFile> file_;
  Replacement replacement_;
  bool writing_ = false;
  bool ended_ = false;  // Ctrl-Z or the end of the file was read
  int writeError_ = 0;  // of a replacement, given at its commit
  std::string buffer_;
  size_t pos_ = 0;
};

}  // namespace dos
