// Files of image and CD drives have no host path a child program could open: a command
// gets a copy on a host drive, made under the file's real name so that the command sees
// the name the user knows, and what the command changed goes back through the drive. The
// directories of their own that hold such copies and archivers' output are seen and
// removed as the host has them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/host_replace.h"
#include "platform/swap/swap.h"

namespace swap {
namespace {

// A name one host directory can hold: no separator, no NUL, neither "." nor "..".
bool HostName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The rest of in, written to out: the DOS error of a failed write.
int CopyBytes(dos::RecordFile& in, dos::RecordFile& out) {
  std::vector<char> block(64 * 1024);
  while (uint32_t n = in.ReadSome(block.data(), static_cast<uint32_t>(block.size()))) {
    if (int rc = out.WriteSome(block.data(), n)) return rc;
  }
  return dos::kOk;
}

// An empty file made here, never one that was there before.
int MakeHostFile(const std::string& hostPath) {
  int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return dos::DosError(errno, dos::kPathNotFound);
  close(fd);
  return dos::kOk;
}

// The copy's size and modification time in nanoseconds; false when it is gone.
bool CopyFacts(const std::string& copyDosPath, int64_t& size, int64_t& modifiedNs) {
  std::string host = dos::HostPath(copyDosPath);
  struct stat st {};
  if (host.empty() || stat(host.c_str(), &st) != 0) return false;
  size = st.st_size;
  modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

// Fills the made file from the source, with the source's stamp and read-only attribute:
// the stamp keeps a change by the command visible however fast it came.
int FillCopy(const std::string& source, ChildCopy& copy) {
  dos::RecordFile in(1), out(1);
  int rc = in.OpenRead(source);
  if (rc == dos::kOk) rc = copy.copy.empty() ? dos::kPathNotFound : out.Open(copy.copy);
  if (rc == dos::kOk) rc = CopyBytes(in, out);
  out.Close();
  uint32_t stamp = 0;
  uint8_t attr = 0;
  if (rc == dos::kOk && dos::GetStamp(source, stamp) == dos::kOk)
    rc = dos::SetStamp(copy.copy, stamp);
  if (rc == dos::kOk && dos::GetAttr(source, attr) == dos::kOk && (attr & dos::kReadOnly))
    rc = dos::SetAttr(copy.copy, dos::kReadOnly);
  if (rc == dos::kOk && !CopyFacts(copy.copy, copy.size, copy.modifiedNs)) rc = dos::kFileNotFound;
  return rc;
}

// Whatever a child made unreadable or read only below the directory is opened up to its
// owner first; links are neither followed nor changed.
void OpenUpTree(const std::string& host) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::permissions(host, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(host, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

}  // namespace

std::vector<LeftEntry> EntriesLeft(std::string_view directory) {
  std::vector<LeftEntry> left;
  std::string dir = dos::HostPath(directory);
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  if (!d) return left;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    std::string host = dir + "/" + name;
    bool known = lstat(host.c_str(), &st) == 0;
    // A second name of a file elsewhere is no file of its own either.
    left.push_back({name, dos::DosPathOf(host), known && S_ISREG(st.st_mode) && st.st_nlink == 1});
  }
  closedir(d);
  return left;
}

std::string MakeChildFile(std::string_view directory, std::string_view realName) {
  std::string dir = dos::HostPath(directory), name(realName);
  if (dir.empty() || !HostName(name) || MakeHostFile(dir + "/" + name) != dos::kOk) return {};
  dos::NoteOutsideChanges();
  return dos::DosPathOf(dir + "/" + name);
}

int PlaceChildFile(std::string_view file, std::string_view directory, IfTaken ifTaken,
                   std::string& placed) {
  std::string source = dos::HostPath(file), dir = dos::HostPath(directory);
  if (source.empty()) return dos::kFileNotFound;
  if (dir.empty()) return dos::kPathNotFound;
  std::string target = dir + "/" + source.substr(source.rfind('/') + 1);
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return dos::kAccessDenied;
    if (ifTaken == IfTaken::kRefuse) return dos::kFileExists;
  }
  int rc = dos::ReplaceHostFile(source, target);
  dos::NoteOutsideChanges();
  if (rc == dos::kOk) placed = dos::DosPathOf(target);
  return rc;
}

void RemoveChildDirectory(std::string_view directory) {
  if (directory.empty()) return;
  std::string host = dos::HostPath(directory);
  if (host.empty()) {
    dos::SearchRec rec;
    std::string dir(directory);
    uint8_t files = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
    for (int rc = dos::FindFirst(dir + "\\*.*", files, rec); rc == 0; rc = dos::FindNext(rec)) {
      dos::SetAttr(dir + "\\" + rec.name, dos::kArchive);
      dos::Erase(dir + "\\" + rec.name);
    }
    dos::RmDir(dir);
    return;
  }
  OpenUpTree(host);
  std::error_code ignored;
  std::filesystem::remove_all(host, ignored);
  dos::NoteOutsideChanges();
}

int CopyForChild(std::string_view file, std::string_view directory, ChildCopy& copy) {
  copy = ChildCopy{};
  std::string source = dos::Canonical(file);
  std::string dir = dos::HostPath(directory);
  if (source.empty() || !dos::FileExists(source)) return dos::kFileNotFound;
  if (dir.empty()) return dos::kPathNotFound;
  std::string underDosName = dir + "/" + source.substr(source.rfind('\\') + 1);
  std::string real = dos::LongName(source);
  std::string host = HostName(real) ? dir + "/" + real : underDosName;
  int rc = MakeHostFile(host);
  // A real name the host file system cannot take (too long) leaves the DOS name.
  if (rc != dos::kOk && host != underDosName) rc = MakeHostFile(host = underDosName);
  if (rc != dos::kOk) return rc;
  dos::NoteOutsideChanges();  // a file this layer did not make
  copy.file = source;
  copy.copy = dos::DosPathOf(host);
  if ((rc = FillCopy(source, copy)) != dos::kOk) {
    unlink(host.c_str());
    dos::NoteOutsideChanges();
    copy = ChildCopy{};
  }
  return rc;
}

// A copy the command removed or renamed leaves nothing to put back.
bool CopyChanged(const ChildCopy& copy) {
  int64_t size = 0, modifiedNs = 0;
  return CopyFacts(copy.copy, size, modifiedNs) &&
         (size != copy.size || modifiedNs != copy.modifiedNs);
}

int PutCopyBack(const ChildCopy& copy) {
  uint8_t attr = dos::kArchive;
  dos::GetAttr(copy.file, attr);
  dos::RecordFile in(1), out(1);
  if (int rc = in.OpenRead(copy.copy)) return rc;
  if (int rc = out.CreateReplacement(copy.file)) return rc;
  if (int rc = CopyBytes(in, out)) return rc;  // the unfinished replacement is dropped
  if (int rc = out.CommitReplacement()) return rc;
  // A FAT entry takes the attributes of the file that replaced it.
  return dos::SetAttr(copy.file, attr | dos::kArchive);
}

}  // namespace swap
