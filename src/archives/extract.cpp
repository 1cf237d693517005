// Members are decompressed in-process by libarchive, fed from the archive's bytes through
// the DOS files, so an archive on an image drive needs no host path; the member is
// written through the DOS files as well.
#include "archives/extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <vector>

#include "archives/readers/member_path.h"
#include "config/config.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace arc {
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

// Writes the member's data to target; false when it is not in the archive or fails.
bool ExtractWithLibarchive(const std::string& archiveFile, const std::string& member,
                           const std::string& target) {
  Feed feed;
  if (feed.file.OpenRead(archiveFile) != 0) return false;
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_lha(a);
  archive_read_set_callback_data(a, &feed);
  archive_read_set_read_callback(a, ReadFeed);
  archive_read_set_seek_callback(a, SeekFeed);
  archive_read_set_skip_callback(a, SkipFeed);
  bool done = false;
  if (archive_read_open1(a) == ARCHIVE_OK) {
    archive_entry* entry;
    while (!done && archive_read_next_header(a, &entry) == ARCHIVE_OK) {
      const char* path = archive_entry_pathname(entry);
      if (!path || member != path) continue;
      dos::RecordFile out(1);
      if (out.Create(target) != 0) break;
      char block[16384];
      la_ssize_t n;
      while ((n = archive_read_data(a, block, sizeof block)) > 0) {
        out.Write(block, static_cast<uint32_t>(n));
      }
      done = n == 0;
    }
  }
  archive_read_free(a);
  return done;
}

// A directory of a name not yet taken below TMP_PATH (creation fails on a taken one).
std::string FreshDirectory() {
  std::string base = txt::WithBackslash(cfg::Config().TMP_PATH);
  static unsigned counter = 0;
  for (int tries = 0; tries < 1000; ++tries) {
    char name[16];
    std::snprintf(name, sizeof name, "X%07X", ++counter & 0xFFFFFFF);
    std::string dir = base + name;
    if (dos::MkDir(dir) == 0) return dir;
  }
  return {};
}

}  // namespace

std::string ExtractArchiveMember(const ArchiveSession& session, const pnl::PanelLine& line,
                                 uint8_t kind, const std::string& archiveFile) {
  int i = LevelIndex(session, line);
  std::string member = i < 0 ? "" : session.level.members[i];
  if (!SafeMemberPath(member)) {
    tk::ShowMessage("Clan arhive se ne moze raspakirati: " + member.substr(0, 30));
    return {};
  }
  std::string dir = FreshDirectory();
  if (dir.empty()) {
    tk::ShowMessage("Nema mjesta za raspakiranje u " + cfg::Config().TMP_PATH);
    return {};
  }
  bool done = kind != kArj && kind != kArc &&
              ExtractWithLibarchive(archiveFile, member, dir + "\\" + pnl::EntryName(line));
  if (!done) {
    RemoveExtracted(dir);
    tk::ShowMessage("Raspakiranje nije uspjelo: " + pnl::EntryName(line));
    return {};
  }
  return dir;
}

void RemoveExtracted(const std::string& directory) {
  if (directory.empty()) return;
  dos::SearchRec rec;
  std::vector<std::string> names;
  for (int rc = dos::FindFirst(directory + "\\*.*", 0x27, rec); rc == 0; rc = dos::FindNext(rec)) {
    names.push_back(rec.name);
  }
  for (const auto& name : names) dos::Erase(directory + "\\" + name);
  dos::RmDir(directory);
}

}  // namespace arc
