// Members are taken out by the configured archiver, run in the fresh directory; an archive
// that the archiver cannot reach (on an image drive) is copied there first. When the
// archiver is missing or fails, ZIP, RAR and LHA members are decompressed in-process by
// libarchive, fed from the archive's bytes through the DOS files.
#include "archives/extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive_readers/member_path.h"
#include "archives/archivers.h"
#include "config/config.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace archives {
namespace {

struct Feed {
  dos::RecordFile file{1};
  std::vector<char> buffer = std::vector<char>(64 * 1024);
};

la_ssize_t ReadFeed(archive*, void* data, const void** out) {
  auto* feed = static_cast<Feed*>(data);
  *out = feed->buffer.data();
  return feed->file.ReadSome(feed->buffer.data(), static_cast<uint32_t>(feed->buffer.size()));
}

la_int64_t SeekFeed(archive*, void* data, la_int64_t offset, int whence) {
  auto* feed = static_cast<Feed*>(data);
  int64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? feed->file.Position()
                                      : feed->file.Size();
  int64_t to = std::max<int64_t>(0, std::min(base + offset, feed->file.Size()));
  feed->file.Seek(to);
  return to;
}

la_int64_t SkipFeed(archive* a, void* data, la_int64_t request) {
  auto* feed = static_cast<Feed*>(data);
  int64_t from = feed->file.Position();
  return SeekFeed(a, data, request, SEEK_CUR) - from;
}

std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// What taking a member out came to: done, or the fault of the file that could not be
// written (a full disk) beside a member that was not found or could not be decompressed.
struct Extracted {
  bool done = false;
  dos::Fault fault;
};

// Writes the member's data to target.
Extracted ExtractWithLibarchive(const std::string& archiveFile, const std::string& member,
                                const std::string& target) {
  Feed feed;
  if (feed.file.OpenRead(archiveFile) != 0) return {};
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_lha(a);
  archive_read_set_callback_data(a, &feed);
  archive_read_set_read_callback(a, ReadFeed);
  archive_read_set_seek_callback(a, SeekFeed);
  archive_read_set_skip_callback(a, SkipFeed);
  Extracted result;
  if (archive_read_open1(a) == ARCHIVE_OK) {
    archive_entry* entry;
    while (!result.done && archive_read_next_header(a, &entry) == ARCHIVE_OK) {
      const char* path = archive_entry_pathname(entry);
      if (!path || Slashed(member) != Slashed(path)) continue;
      dos::RecordFile out(1);
      int rc = out.Create(target);
      char block[16384];
      la_ssize_t n = 0;
      while (rc == dos::kOk && (n = archive_read_data(a, block, sizeof block)) > 0) {
        rc = out.WriteSome(block, static_cast<uint32_t>(n));
      }
      result = {rc == dos::kOk && n == 0, {rc, target}};
      break;
    }
  }
  archive_read_free(a);
  return result;
}

// A directory of a name not yet taken below TMP_PATH (creation fails on a taken one);
// "" and the fault of the last try when none could be made.
std::string FreshDirectory(dos::Fault& fault) {
  std::string base = text::WithBackslash(config::Config().TMP_PATH);
  static unsigned counter = 0;
  for (int tries = 0; tries < 1000; ++tries) {
    char name[16];
    std::snprintf(name, sizeof name, "X%07X", ++counter & 0xFFFFFFF);
    std::string dir = base + name;
    fault = {dos::MkDir(dir), dir};
    if (!fault) return dir;
    if (fault.code != dos::kAccessDenied) break;  // not a name taken: another would not help
  }
  return {};
}

// The files a directory holds.
std::vector<std::string> FilesIn(const std::string& directory) {
  dos::SearchRec rec;
  std::vector<std::string> names;
  for (int rc = dos::FindFirst(directory + "\\*.*", 0x27, rec); rc == 0; rc = dos::FindNext(rec)) {
    names.push_back(rec.name);
  }
  return names;
}

// A copy of the archive in a fresh directory, "" when it cannot be made.
std::string CopyArchive(const std::string& archiveFile, const std::string& directory) {
  std::string copy = directory + "\\" + archiveFile.substr(archiveFile.find_last_of(":\\") + 1);
  dos::RecordFile in(1), out(1);
  if (in.OpenRead(archiveFile) != 0 || out.Create(copy) != 0) return {};
  std::vector<char> block(64 * 1024);
  while (uint32_t n = in.ReadSome(block.data(), static_cast<uint32_t>(block.size()))) {
    if (out.WriteSome(block.data(), n) != dos::kOk) return {};  // the archiver then fails
  }
  return copy;
}

std::string Shown(const std::string& text, size_t width) {
  return text.size() <= width ? text : "..." + text.substr(text.size() - (width - 3));
}

// Runs the configured archiver in dir and leaves the member there as name; false, after a
// message naming the archiver, when it is missing or fails.
bool ExtractWithArchiver(panel::ArchiveKind kind, const std::string& member,
                         const std::string& archiveFile, const std::string& dir,
                         const std::string& name) {
  ArchiverRun run = ArchiverFor(kind, member, archiveFile);
  if (run.program.empty()) {
    toolkit::ShowMessage("GRESKA!!! Arhiver nije upisan (" + run.setting + ")");
    return false;
  }
  std::string program = Shown(run.program, 40);
  if (!dos::FileExists(run.program)) {
    toolkit::ShowMessage("GRESKA!!! Nema arhivera " + program);
    return false;
  }
  if (!run.takesName) {
    toolkit::ShowMessage("GRESKA!!! " + program + " ne prima ime sa * ili ?");
    return false;
  }
  std::string copyDir;
  if (!swap::ChildCanReach(archiveFile)) {
    dos::Fault unused;
    copyDir = FreshDirectory(unused);
    std::string copy = copyDir.empty() ? "" : CopyArchive(archiveFile, copyDir);
    for (auto& arg : run.args) {
      if (arg.dosPath) arg.text = copy;
    }
  }
  swap::ChildResult result = swap::RunProgram(run.program, run.args, dir);
  if (!copyDir.empty()) RemoveExtracted(copyDir);
  // The archiver names the file as stored; the action finds it under the line's name.
  std::vector<std::string> files = FilesIn(dir);
  std::string target = dir + "\\" + name;
  if (result.error == 0 && files.size() == 1 && !dos::FileExists(target)) {
    dos::Rename(dir + "\\" + files[0], target);
  }
  if (result.error == 0 && dos::FileExists(target)) return true;
  for (const auto& file : files) dos::Erase(dir + "\\" + file);
  toolkit::ShowMessage(result.error == dos::kFileNotFound
                           ? "GRESKA!!! Nema arhivera " + program
                           : "GRESKA!!! " + program + " nije raspakirao " + Shown(name, 20));
  return false;
}

}  // namespace

std::string ExtractArchiveMember(const ArchiveSession& session, const panel::PanelLine& line,
                                 panel::ArchiveKind kind, const std::string& archiveFile) {
  int i = LevelIndex(session, line);
  std::string member = i < 0 ? "" : session.level.members[i];
  if (!archive_readers::SafeMemberPath(member)) {
    toolkit::ShowMessage("Clan arhive se ne moze raspakirati: " + member.substr(0, 30));
    return {};
  }
  dos::Fault fault;
  std::string dir = FreshDirectory(fault);
  if (dir.empty()) {
    toolkit::ShowFault(fault);
    return {};
  }
  std::string name = panel::EntryName(line);
  Extracted result{.done = ExtractWithArchiver(kind, member, archiveFile, dir, name), .fault = {}};
  if (!result.done && kind != panel::ArchiveKind::kArj && kind != panel::ArchiveKind::kArc) {
    result = ExtractWithLibarchive(archiveFile, member, dir + "\\" + name);
  }
  if (result.done) return dir;
  RemoveExtracted(dir);
  if (result.fault) {
    toolkit::ShowFault(result.fault);
  } else {
    toolkit::ShowMessage("Raspakiranje nije uspjelo: " + name);
  }
  return {};
}

void RemoveExtracted(const std::string& directory) {
  if (directory.empty()) return;
  for (const auto& name : FilesIn(directory)) dos::Erase(directory + "\\" + name);
  dos::RmDir(directory);
}

}  // namespace archives
