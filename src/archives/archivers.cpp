#include "archives/archivers.h"

#include <algorithm>

#include "archive_readers/archive.h"
#include "config/config.h"

namespace archives {
namespace {

swap::ChildArgument Text(std::string text) {
  return {std::move(text), false};
}
swap::ChildArgument Path(const std::string& dosPath) {
  return {dosPath, true};
}

std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool HasPattern(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// unzip takes members as patterns and knows no "--": the pattern characters and a leading
// dash are escaped with a backslash, which unzip reads as "this character itself".
std::string UnzipLiteral(const std::string& member) {
  std::string out;
  for (size_t i = 0; i < member.size(); ++i) {
    if (std::string_view("*?[]\\").find(member[i]) != std::string_view::npos ||
        (i == 0 && member[i] == '-')) {
      out += '\\';
    }
    out += member[i];
  }
  return out;
}

std::string ConfiguredArchiver(panel::ArchiveKind kind) {
  const config::CatalogueConfig& c = config::Config();
  switch (kind) {
    case panel::ArchiveKind::kZip:
      return c.UNZIP_PATH;
    case panel::ArchiveKind::kArj:
      return c.ARJ_PATH;
    case panel::ArchiveKind::kArc:
      return c.ARC_PATH;
    case panel::ArchiveKind::kRar:
      return c.RAR_PATH;
    default:
      return {};
  }
}

}  // namespace

ArchiverRun ArchiverFor(panel::ArchiveKind kind, const std::string& member,
                        const std::string& archiveFile) {
  ArchiverRun run;
  run.program = ConfiguredArchiver(kind);
  std::string programIdentity = run.program.empty() ? "" : swap::ProgramIdentity(run.program);
  swap::ChildArgument archive = Path(archiveFile);
  switch (kind) {
    case panel::ArchiveKind::kZip:  // -j: without its directories; -o: never a question
      run.setting = "UNZIP_PATH";
      run.args = {Text("-qq"), Text("-o"), Text("-j"), archive, Text(UnzipLiteral(member))};
      break;
    case panel::ArchiveKind::kArj:  // e: without directories; -p: the member's whole path must
                                    // match
      run.setting = "ARJ_PATH";
      run.args = {Text("e"), Text("-y"), Text("-p"), archive, Text("--"), Text(Slashed(member))};
      run.takesName = !HasPattern(member);
      break;
    case panel::ArchiveKind::kArc:  // ARC holds no directories; arc itself takes no "--"
      run.setting = "ARC_PATH";
      if (programIdentity == "nomarch") {  // -U: the name as stored, not in lower case
        run.args = {Text("-U"), archive, Text("--"), Text(member)};
      } else {
        run.args = {Text("eo"), archive, Text(member)};
      }
      run.takesName = !HasPattern(member);
      break;
    case panel::ArchiveKind::kRar:
      run.setting = "RAR_PATH";
      if (programIdentity == "unrar-free") {  // names match exactly
        run.args = {Text("-x"), Text("-f"), Text("--extract-no-paths"),
                    Text("--"), archive,    Text(Slashed(member))};
      } else {  // RAR's own unrar and rar
        run.args = {Text("e"), Text("-o+"), Text("-y"), Text("--"), archive, Text(Slashed(member))};
        run.takesName = !HasPattern(member);
      }
      break;
    default:
      break;
  }
  return run;
}

}  // namespace archives
