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
#include "platform/swap/swap.h"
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

std::string Shown(const std::string& text, size_t width) {
  return text.size() <= width ? text : "..." + text.substr(text.size() - (width - 3));
}

enum class Outcome { kTaken, kRefused, kFailed };

// The member's name without its directories: the name its file is given.
std::string RealName(const std::string& member) {
  return member.substr(member.find_last_of("/\\") + 1);
}

// A link handed to a command would let it read or write the file it names, wherever that
// lies; a device or a FIFO is no file to act on either.
Outcome Refuse(const std::string& name) {
  toolkit::ShowMessage("GRESKA!!! Clan arhive nije obicna datoteka: " + Shown(name, 30));
  return Outcome::kRefused;
}

// The rest of the entry's data, written into file; false when reading or writing failed,
// fault then naming the file that could not be written (a full disk), if that was it.
bool WriteData(archive* a, const std::string& file, dos::Fault& fault) {
  dos::RecordFile out(1);
  if (int rc = out.Open(file); rc != dos::kOk) {
    fault = {rc, file};
    return false;
  }
  char block[16384];
  la_ssize_t n;
  while ((n = archive_read_data(a, block, sizeof block)) > 0) {
    if (int rc = out.WriteSome(block, static_cast<uint32_t>(n)); rc != dos::kOk) {
      fault = {rc, file};
      return false;
    }
  }
  return n == 0;
}

// Writes the member's data into a new file of dir under its real name.
Outcome ExtractWithLibarchive(const std::string& archiveFile, const std::string& member,
                              const std::string& dir, std::string& file, dos::Fault& fault) {
  Feed feed;
  if (feed.file.OpenRead(archiveFile) != 0) return Outcome::kFailed;
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_lha(a);
  archive_read_set_callback_data(a, &feed);
  archive_read_set_read_callback(a, ReadFeed);
  archive_read_set_seek_callback(a, SeekFeed);
  archive_read_set_skip_callback(a, SkipFeed);
  Outcome outcome = Outcome::kFailed;
  archive_entry* entry;
  bool open = archive_read_open1(a) == ARCHIVE_OK;
  while (open && archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    const char* path = archive_entry_pathname(entry);
    if (!path || Slashed(member) != Slashed(path)) continue;
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry)) {
      outcome = Refuse(RealName(member));
    } else {
      file = swap::MakeChildFile(dir, RealName(member));
      outcome = !file.empty() && WriteData(a, file, fault) ? Outcome::kTaken : Outcome::kFailed;
    }
    break;
  }
  archive_read_free(a);
  return outcome;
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

// The file the archiver made of the member: of its real name, else the one file it made
// (an archiver may change the name's case).
const swap::LeftEntry* MemberFile(const std::vector<swap::LeftEntry>& left,
                                  const std::string& realName) {
  for (const swap::LeftEntry& entry : left) {
    if (entry.name == realName) return &entry;
  }
  return left.size() == 1 ? &left[0] : nullptr;
}

// Runs the configured archiver in dir, which then holds the member's file; kFailed, after
// a message naming the archiver, when it is missing or fails.
Outcome ExtractWithArchiver(panel::ArchiveKind kind, const std::string& member,
                            const std::string& archiveFile, const std::string& dir,
                            std::string& file) {
  ArchiverRun run = ArchiverFor(kind, member, archiveFile);
  if (run.program.empty()) {
    toolkit::ShowMessage("GRESKA!!! Arhiver nije upisan (" + run.setting + ")");
    return Outcome::kFailed;
  }
  std::string program = Shown(run.program, 40);
  if (!dos::FileExists(run.program)) {
    toolkit::ShowMessage("GRESKA!!! Nema arhivera " + program);
    return Outcome::kFailed;
  }
  if (!run.takesName) {
    toolkit::ShowMessage("GRESKA!!! " + program + " ne prima ime sa * ili ?");
    return Outcome::kFailed;
  }
  std::string copyDir;
  if (!swap::ChildCanReach(archiveFile)) {
    dos::Fault unused;  // the archiver then fails, which says so
    copyDir = FreshDirectory(unused);
    std::string copy = copyDir.empty() ? "" : CopyArchive(archiveFile, copyDir);
    for (auto& arg : run.args) {
      if (arg.dosPath) arg.text = copy;
    }
  }
  swap::ChildResult result = swap::RunProgram(run.program, run.args, dir);
  swap::RemoveChildDirectory(copyDir);
  std::vector<swap::LeftEntry> left = swap::EntriesLeft(dir);
  const swap::LeftEntry* made = MemberFile(left, RealName(member));
  if (result.error == 0 && made) {
    if (!made->plainFile) return Refuse(made->name);
    file = made->dosPath;
    return Outcome::kTaken;
  }
  toolkit::ShowMessage(result.error == dos::kFileNotFound
                           ? "GRESKA!!! Nema arhivera " + program
                           : "GRESKA!!! " + program + " nije raspakirao " +
                                 Shown(RealName(member), 20));
  return Outcome::kFailed;
}

}  // namespace

// Creation fails on a name that is taken.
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

ExtractedMember ExtractArchiveMember(const ArchiveSession& session, const panel::PanelLine& line,
                                     panel::ArchiveKind kind, const std::string& archiveFile) {
  int i = LevelIndex(session, line);
  std::string member = i < 0 ? "" : session.level.members[i];
  if (!archive_readers::SafeMemberPath(member)) {
    toolkit::ShowMessage("Clan arhive se ne moze raspakirati: " + member.substr(0, 30));
    return {};
  }
  dos::Fault fault;
  ExtractedMember out{FreshDirectory(fault), ""};
  if (out.directory.empty()) {
    toolkit::ShowFault(fault);
    return {};
  }
  Outcome outcome = ExtractWithArchiver(kind, member, archiveFile, out.directory, out.file);
  if (outcome == Outcome::kFailed &&
      (kind == panel::ArchiveKind::kZip || kind == panel::ArchiveKind::kRar)) {
    // What the archiver began is no part of what libarchive makes.
    swap::RemoveChildDirectory(out.directory);
    out.directory = FreshDirectory(fault);
    if (!out.directory.empty()) {
      outcome = ExtractWithLibarchive(archiveFile, member, out.directory, out.file, fault);
    }
  }
  if (outcome == Outcome::kTaken) return out;
  swap::RemoveChildDirectory(out.directory);
  if (outcome == Outcome::kFailed && fault) {
    toolkit::ShowFault(fault);
  } else if (outcome == Outcome::kFailed) {
    toolkit::ShowMessage("Raspakiranje nije uspjelo: " + Shown(LevelName(session, line), 40));
  }
  return {};
}

}  // namespace archives
