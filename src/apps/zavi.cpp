// ZAVI, the cataloguer: a full-screen file browser that enters disks and programs into
// the catalogue.
#include "zavi/zavi.h"
#include "apps/usage.h"
#include "archives/archive_panel.h"
#include "archives/extract.h"
#include "browser/browser.h"
#include "browser/moves.h"
#include "catalogue/forms/program_form.h"
#include "catalogue/forms/store_notices.h"
#include "cmdline/command_line.h"
#include "config/config.h"
#include "entry/disk_entry.h"
#include "entry/disk_set.h"
#include "entry/program_entry.h"
#include "fileops/disk_info.h"
#include "fileops/file_ops.h"
#include "fileops/marked.h"
#include "hotkeys/hotkeys.h"
#include "platform/dos/dos.h"
#include "saver/starfield.h"
#include "settings/settings.h"
#include "shell/farewell.h"

namespace {

// AnswerUsageOption writes these bytes as they are and adds nothing, so the text must carry its
// own final line feed. The doubled backslashes are C++ escapes: C:\\HOME\\ANA is printed as
// C:\HOME\ANA.
constexpr std::string_view kUsage =
    "Usage: zavi [DIRECTORY]\n"
    "The cataloguer: a full-screen file browser over the DOS drives that the Linux file\n"
    "system presents, which enters disks and the programs on them into the catalogue.\n"
    "\n"
    "  DIRECTORY   a DOS path (C:\\HOME\\ANA) or a Linux path to start in; without one,\n"
    "              or when it cannot be entered, the current directory\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Settings are read from DORVEX.CFG in the current directory or along PATH (a first start\n"
    "without one opens the configuration form, Ctrl+F10 later); drives are\n"
    "set with DORVEX_DRIVES. F1 on any screen shows its help; Esc leaves. See zavi(1).\n";

// The first character of the panel's directory is the drive letter, so C:\HOME\ANA gives C. An
// empty directory has no first character to read, and the current DOS drive stands in for it.
char PanelDrive(const brw::Browser& b) {
  return b.panel.panelDirectory.empty() ? dos::CurrentDrive() : b.panel.panelDirectory[0];
}

// currentDisk: the browser's current-disk record, on which the entry commands enter
// programs.
void ConnectDiskCommands(brw::Connections& c, cat::DiskRecord& currentDisk) {
  // Each handler here calls PanelDrive when its key is pressed, so a command acts on the drive the
  // panel shows at that moment and not on the one shown when the commands were connected.
  c[brw::Command::kDiskInfo] = [](brw::Browser& b, key::Code) { fop::ShowDiskInfo(PanelDrive(b)); };
  c[brw::Command::kNewDiskLabel] = [](brw::Browser& b, key::Code) {
    fop::NewDiskLabel(PanelDrive(b));
  };
  // The record is captured by reference: this command and the two program entry commands that take
  // a disk work on one and the same object, which has to outlive the connections' use.
  c[brw::Command::kDiskEntry] = [&currentDisk](brw::Browser& b, key::Code) {
    ent::DiskEntryCommand(PanelDrive(b), currentDisk);
  };
  c[brw::Command::kRemoveDisk] = [](brw::Browser& b, key::Code) { ent::RemoveDisk(PanelDrive(b)); };
}

// A program on several disks through the program form, which stores it with its links.
bool SetProgramForm(cat::ProgramRecord& program, const std::vector<cat::DiskLinkRecord>* links) {
  return cat::ProgramEntryForm(program, true, false, links);
}

// Programs from the files of the panel onto currentDisk; enterVolumeSet takes a marked
// archive continued on further volumes (left empty, such an archive is entered as a file).
void ConnectProgramEntry(brw::Connections& c, cat::DiskRecord& currentDisk,
                         const ent::VolumeSetEntry& enterVolumeSet) {
  // Both captures refer to the caller's objects, not to copies, so they must still exist whenever
  // the key is pressed.
  c[brw::Command::kEnterEachMarked] = [&currentDisk, &enterVolumeSet](brw::Browser& b, key::Code) {
    ent::EnterEachMarked(b.panel, currentDisk, enterVolumeSet);
    // Inside an archive archiveKind is not 0, and there the marks are just taken off; a panel on a
    // plain directory is read again.
    if (b.panel.archiveKind != 0) {
      brw::UnmarkAll(b.panel);
    } else {
      brw::ReadPanel(b);
    }
  };
  c[brw::Command::kEnterMarkedAsOne] = [&currentDisk](brw::Browser& b, key::Code) {
    ent::EnterMarkedAsOne(b.panel, currentDisk);
  };
  c[brw::Command::kEnterDirectoryTree] = [](brw::Browser& b, key::Code) {
    ent::EnterDirectoryTree(b.panel.panelDirectory);
  };
  c[brw::Command::kEnterDiskSet] = [](brw::Browser& b, key::Code) {
    ent::EnterDiskSet(b.panel.panelDirectory, SetProgramForm);
  };
}

// The entry under the cursor, or nothing for ".." and an empty list.
const pnl::PanelLine* CursorEntry(const brw::Browser& b) {
  // cursorIndex counts from 1, so 3 means lines[2]. The empty list and an index below 1 are turned
  // away here; that the index does not pass the end is a precondition. The pointer returned goes
  // into the panel's own lines and must not be kept once they are replaced, for example by
  // ReadPanel.
  const pnl::DirectoryPanel& p = b.panel;
  if (p.lines.empty() || p.cursorIndex < 1) return nullptr;
  const pnl::PanelLine& line = p.lines[static_cast<size_t>(p.cursorIndex - 1)];
  return pnl::IsParentLine(line) ? nullptr : &line;
}

void ConnectFileCommands(brw::Connections& c) {
  c[brw::Command::kDescriptions] = [](brw::Browser& b, key::Code) {
    fop::DescribeEntries(b.panel);
  };
  c[brw::Command::kRenameEntry] = [](brw::Browser& b, key::Code) {
    if (const pnl::PanelLine* line = CursorEntry(b)) {
      fop::RenameFile(b.panel.panelDirectory, pnl::EntryName(*line));
    }
  };
  c[brw::Command::kDeleteMarked] = [](brw::Browser& b, key::Code) {
    bool withSubdirectories = cfg::Config().PODDIREKTORIJI == 1;
    std::string unused;
    // A refusal leaves before anything is deleted and before the panel is read again.
    if (!fop::AskMarked(fop::Operation::kDelete, withSubdirectories, unused)) return;
    fop::DeleteMarked(b.panel, withSubdirectories);
    brw::ReadPanel(b);
  };
  // One loop connects both commands. The handler takes op by value because the loop variable is
  // gone by the time a key is pressed.
  for (fop::Operation op : {fop::Operation::kCopy, fop::Operation::kMove}) {
    c[op == fop::Operation::kCopy ? brw::Command::kCopyMarked : brw::Command::kMoveMarked] =
        [op](brw::Browser& b, key::Code) {
          bool withSubdirectories = cfg::Config().PODDIREKTORIJI == 1;
          // The question starts from the last target used, cut to kTargetLength characters.
          std::string target = b.lastTargetDirectory.substr(0, fop::kTargetLength);
          if (!fop::AskMarked(op, withSubdirectories, target)) return;
          fop::CopyMarked(b.panel, target, withSubdirectories, b.copyWithDescriptions == 1,
                          op == fop::Operation::kMove);
          // Reached only after a confirmed question, so a cancelled one keeps the earlier target.
          // At most 60 characters are remembered: of a 70-character target the last 10 are
          // dropped.
          b.lastTargetDirectory = target.substr(0, 60);
          brw::ReadPanel(b);
        };
  }
}

// session: the archive level shown, kept beside the panel's lines.
void ConnectArchives(brw::Connections& c, arc::ArchiveSession& session) {
  // EnterArchive leaves the panel as it was when it returns false, and the directory is then read
  // again. The redraw follows in both cases, since the loading window may have been drawn over the
  // screen.
  c.openArchiveEntry = [&session](brw::Browser& b) {
    b.input.commandText.clear();
    b.input.commandCursor = 0;
    if (!arc::EnterArchive(session, b.panel)) brw::ReadPanel(b);
    brw::Redraw(b);
  };
  // Listing a level replaces the session's level together with the panel's lines. The two handlers
  // below depend on that pairing, because they look a panel line up in the session.
  c.listArchive = [&session](pnl::DirectoryPanel& p, const std::string& file, uint8_t kind,
                             const std::string& prefix) {
    arc::ListArchiveLevel(session, p, file, kind, prefix);
  };
  // The lookup compares columns 2 to 79, so a marked line is still found; a line with no match
  // gives the name in its own text.
  c.archiveEntryName = [&session](const pnl::PanelLine& line) {
    return arc::LevelName(session, line);
  };
  // The result is the fresh directory that holds the member, or an empty string after a failure.
  // releaseMember takes that directory back, erases its files and removes it; an empty string does
  // nothing there.
  c.extractMember = [&session](const pnl::PanelLine& line, uint8_t kind, const std::string& file) {
    return arc::ExtractArchiveMember(session, line, kind, file);
  };
  c.releaseMember = arc::RemoveExtracted;
}

}  // namespace

int main(int argc, char** argv) {
  // Only a single argument is tested, so zavi --help with a second argument goes on to the normal
  // start.
  if (app::AnswerUsageOption(argc, argv, "zavi", shell::kZaviTitle, kUsage)) return 0;
  // The browser links none of the subsystems that do its file, disk and archive work; it
  // gets their commands here. A command not connected leaves its key doing nothing.
  brw::Connections connections;
  cat::DiskRecord currentDisk;
  ConnectDiskCommands(connections, currentDisk);
  // This needs a name of its own: ConnectProgramEntry keeps a reference to it, and a temporary
  // passed in the call would be gone before the first key press.
  ent::VolumeSetEntry enterVolumeSet = [](const std::string& name, const std::string& extension,
                                          const std::string& directory,
                                          const std::string& description) {
    ent::EnterVolumeSet(name, extension, directory, description, SetProgramForm);
  };
  ConnectProgramEntry(connections, currentDisk, enterVolumeSet);
  // LoadedConfigPath is asked at the key press, so the form gets the path that holds then.
  connections[brw::Command::kConfigurationScreen] = [](brw::Browser&, key::Code) {
    cfg::ConfigurationScreen(cfg::LoadedConfigPath());
  };
  connections[brw::Command::kExtensionEditor] = [](brw::Browser&, key::Code) {
    ext::EditExtensionTable();
  };
  connections.fileAction = ext::FileAction;
  ConnectFileCommands(connections);
  cat::ShowStoreNotices();
  cml::LineState history;
  cml::ConnectCommandLine(connections, history);
  sav::FieldState starfield;  // speed and turns carry over from one run to the next
  connections.runSaver = [&starfield] { sav::RunStarfield(starfield); };
  arc::ArchiveSession archiveSession;
  ConnectArchives(connections, archiveSession);
  // The browser gets the connections by reference, and their handlers refer to locals of main, so
  // all of these must last until RunZavi returns.
  shell::RunZavi(argc, argv,
                 [&](std::string_view firstParam) { brw::RunBrowser(connections, firstParam); });
}
