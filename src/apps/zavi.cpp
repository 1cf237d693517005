// ZAVI, the cataloguer: a full-screen file browser that enters disks and programs into
// the catalogue.
#include "apps/usage.h"
#include "archives/archive_panel.h"
#include "archives/extract.h"
#include "browser/browser.h"
#include "browser/moves.h"
#include "cmdline/command_line.h"
#include "config/config.h"
#include "config_screen/config_screen.h"
#include "disk_verify/disk_verify.h"
#include "entry/disk_entry.h"
#include "entry/disk_set.h"
#include "entry/program_entry.h"
#include "entry_forms/program_form.h"
#include "entry_forms/store_notices.h"
#include "fileops/disk_info.h"
#include "fileops/file_ops.h"
#include "fileops/marked.h"
#include "found_file/found_file.h"
#include "hotkeys/hotkeys.h"
#include "main_course/main_course.h"
#include "platform/dos/dos.h"
#include "platform/swap/swap.h"
#include "saver/starfield.h"
#include "screen/picker/picker.h"
#include "shell/farewell.h"

namespace {

// AnswerUsageOption prints this text only when --help is the sole argument; with a second argument
// beside it, the command line goes on to RunZavi. The text is written by its length and not as a
// printf format, so a percent sign in it would need no doubling, while each backslash of a DOS
// path does.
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

// The drive letter is the first character of the panel's directory, so "C:\HOME\ANA" gives 'C'. An
// empty directory falls back to the current DOS drive, which also keeps the index 0 within the
// string.
char PanelDrive(const browser::Browser& b) {
  return b.panel.panelDirectory.empty() ? dos::CurrentDrive() : b.panel.panelDirectory[0];
}

// currentDisk: the browser's current-disk record, on which the entry commands enter
// programs.
void ConnectDiskCommands(browser::Connections& c, records::DiskRecord& currentDisk) {
  // Each of these handlers works out the drive when its key is pressed, not when it is connected,
  // so it follows the panel from drive to drive.
  c[browser::Command::kDiskInfo] = [](browser::Browser& b, keys::Code) {
    fileops::ShowDiskInfo(PanelDrive(b));
  };
  c[browser::Command::kNewDiskLabel] = [](browser::Browser& b, keys::Code) {
    fileops::NewDiskLabel(PanelDrive(b));
  };
  // The record is captured by reference, so it must outlive the connections. What this command
  // leaves in it is what the program entry commands work on later.
  c[browser::Command::kDiskEntry] = [&currentDisk](browser::Browser& b, keys::Code) {
    entry::DiskEntryCommand(PanelDrive(b), currentDisk);
  };
  c[browser::Command::kRemoveDisk] = [](browser::Browser& b, keys::Code) {
    entry::RemoveDisk(PanelDrive(b));
  };
  c[browser::Command::kVerifyDisk] = [](browser::Browser& b, keys::Code) {
    disk_verify::VerifyDiskCommand(PanelDrive(b));
  };
}

// A program on several disks through the program form, which stores it with its links.
bool SetProgramForm(records::ProgramRecord& program,
                    const std::vector<records::DiskLinkRecord>* links) {
  // This has the shape of the form callback that both EnterDiskSet and EnterVolumeSet are given;
  // the form's own result goes back to them unchanged.
  return entry_forms::ProgramEntryForm(program, {.save = true}, links);
}

// The listing of the archive level the panel shows, none outside an archive.
const archive_readers::Listing* LevelShown(const browser::Browser& b,
                                           const archives::ArchiveSession& session) {
  // The pointer leads into the session itself, so it is good for the call at hand and must not be
  // kept while another level is listed.
  return b.panel.archiveKind == panel::ArchiveKind::kNone ? nullptr : &session.level;
}

// Programs from the files of the panel (or the members of the archive level it shows) onto
// currentDisk; enterVolumeSet takes a marked archive continued on further volumes (left
// empty, such an archive is entered as a file).
void ConnectProgramEntry(browser::Connections& c, records::DiskRecord& currentDisk,
                         const entry::VolumeSetEntry& enterVolumeSet,
                         const archives::ArchiveSession& session) {
  // The captures refer to the caller's own objects, not to copies, so all three must live as long
  // as the connections. A lambda written directly as the enterVolumeSet argument would become a
  // temporary that is gone before the first key.
  c[browser::Command::kEnterEachMarked] = [&](browser::Browser& b, keys::Code) {
    entry::EnterEachMarked(b.panel, currentDisk, enterVolumeSet, LevelShown(b, session));
    // A level of an archive keeps its lines and only loses its marks; a directory is read again
    // from the disk.
    if (b.panel.archiveKind != panel::ArchiveKind::kNone) {
      browser::UnmarkAll(b.panel);
    } else {
      browser::ReadPanel(b);
    }
  };
  // Unlike the command above, this one neither clears the marks nor reads the panel again
  // afterwards.
  c[browser::Command::kEnterMarkedAsOne] = [&](browser::Browser& b, keys::Code) {
    entry::EnterMarkedAsOne(b.panel, currentDisk, LevelShown(b, session));
  };
  c[browser::Command::kEnterDirectoryTree] = [](browser::Browser& b, keys::Code) {
    entry::EnterDirectoryTree(b.panel.panelDirectory);
  };
  c[browser::Command::kEnterDiskSet] = [](browser::Browser& b, keys::Code) {
    entry::EnterDiskSet(b.panel.panelDirectory, SetProgramForm);
  };
}

// The entry under the cursor, or nothing for ".." and an empty list.
const panel::PanelLine* CursorEntry(const browser::Browser& b) {
  // The cursor counts from 1, so cursorIndex 1 is lines[0] and 0 means no entry. The caller must
  // keep cursorIndex within the number of lines, as only the lower bound is tested here. The
  // result points into the panel's lines and is lost once they are read again.
  const panel::DirectoryPanel& p = b.panel;
  if (p.lines.empty() || p.cursorIndex < 1) return nullptr;
  const panel::PanelLine& line = p.lines[static_cast<size_t>(p.cursorIndex - 1)];
  return panel::IsParentLine(line) ? nullptr : &line;
}

void ConnectFileCommands(browser::Connections& c) {
  c[browser::Command::kDescriptions] = [](browser::Browser& b, keys::Code) {
    fileops::DescribeEntries(b.panel);
  };
  c[browser::Command::kRenameEntry] = [](browser::Browser& b, keys::Code) {
    if (const panel::PanelLine* line = CursorEntry(b)) {
      fileops::RenameFile(b.panel.panelDirectory, panel::EntryName(*line));
    }
  };
  c[browser::Command::kDeleteMarked] = [](browser::Browser& b, keys::Code) {
    // A local copy of the setting goes to the question, so nothing done to it there reaches the
    // configuration.
    bool withSubdirectories = config::Config().PODDIREKTORIJI == 1;
    // Deleting has no target, but the question shared with copy and move takes one.
    std::string unused;
    if (!fileops::AskMarked(fileops::Operation::kDelete, withSubdirectories, unused)) return;
    fileops::DeleteMarked(b.panel, withSubdirectories);
    browser::ReadPanel(b);
  };
  // One body serves both commands. The operation is captured by value because the loop variable is
  // gone before either key can be pressed.
  for (fileops::Operation op : {fileops::Operation::kCopy, fileops::Operation::kMove}) {
    c[op == fileops::Operation::kCopy ? browser::Command::kCopyMarked
                                      : browser::Command::kMoveMarked] = [op](browser::Browser& b,
                                                                              keys::Code) {
      bool withSubdirectories = config::Config().PODDIREKTORIJI == 1;
      // The last target is offered again, cut to the length the question can take.
      std::string target = b.lastTargetDirectory.substr(0, fileops::kTargetLength);
      if (!fileops::AskMarked(op, withSubdirectories, target)) return;
      fileops::CopyMarked(b.panel, target,
                          {.withSubdirectories = withSubdirectories,
                           .withDescriptions = b.copyWithDescriptions == 1,
                           .move = op == fileops::Operation::kMove});
      // Only the remembered text is cut: a target of 64 characters is copied to in full, but its
      // first 60 are kept for the next offer. A refused question returns earlier and leaves the
      // old one standing.
      b.lastTargetDirectory = target.substr(0, 60);
      // A move takes entries out of the shown directory and a copy may add some to it, so the
      // lines are read again.
      browser::ReadPanel(b);
    };
  }
}

// session: the archive level shown, kept beside the panel's lines.
void ConnectArchives(browser::Connections& c, archives::ArchiveSession& session) {
  c.openArchiveEntry = [&session](browser::Browser& b) {
    // Text and cursor are reset together, as a cursor left behind would point past the end of the
    // emptied line.
    b.input.commandText.clear();
    b.input.commandCursor = 0;
    // When no archive level was entered the panel goes back to the directory's lines; the redraw
    // follows in both cases.
    if (!archives::EnterArchive(session, b.panel)) browser::ReadPanel(b);
    browser::Redraw(b);
  };
  c.listArchive = [&session](panel::DirectoryPanel& p, const std::string& file,
                             panel::ArchiveKind kind, const std::string& prefix) {
    archives::ListArchiveLevel(session, p, file, kind, prefix);
  };
  // The name comes from the session because a long one does not fit the columns of the line; the
  // session must therefore still hold the level that the line belongs to.
  c.archiveEntryName = [&session](const panel::PanelLine& line) {
    return archives::LevelName(session, line);
  };
  c.extractMember = [&session](const panel::PanelLine& line, panel::ArchiveKind kind,
                               const std::string& file) {
    return archives::ExtractArchiveMember(session, line, kind, file).file;
  };
  c.releaseMember = [](const std::string& directory) { swap::RemoveChildDirectory(directory); };
  // F10 in an archive: into a directory of the picker, which starts where copies went last.
  c[browser::Command::kExtractMembers] = [&session](browser::Browser& b, keys::Code) {
    std::string target =
        b.lastTargetDirectory.empty() ? b.panel.panelDirectory : b.lastTargetDirectory;
    // Leaving the picker without a choice extracts nothing and keeps both the marks and the
    // remembered directory.
    if (!picker::PickDirectory(target)) return;
    archives::ExtractMembers(session, b.panel, target, b.copyWithDescriptions == 1);
    // Copy, move and extraction share this one remembered directory, so each starts where the last
    // of them went.
    b.lastTargetDirectory = target.substr(0, 60);
    browser::UnmarkAll(b.panel);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerUsageOption(argc, argv, "zavi", shell::kZaviTitle, kUsage)) return 0;
  // The browser links none of the subsystems that do its file, disk and archive work; it
  // gets their commands here. A command not connected leaves its key doing nothing.
  browser::Connections connections;
  records::DiskRecord currentDisk;
  ConnectDiskCommands(connections, currentDisk);
  // A named variable, because ConnectProgramEntry keeps a reference to it. It adds the program
  // form as the last argument, which the caller of the callback does not know about.
  entry::VolumeSetEntry enterVolumeSet = [](const std::string& name, const std::string& extension,
                                            const std::string& directory,
                                            const std::string& description) {
    entry::EnterVolumeSet(name, extension, directory, description, SetProgramForm);
  };
  // Program entry and the archive commands must be given this same session, or entry would read
  // members of a level other than the one shown.
  archives::ArchiveSession archiveSession;
  ConnectProgramEntry(connections, currentDisk, enterVolumeSet, archiveSession);
  connections[browser::Command::kConfigurationScreen] = [](browser::Browser&, keys::Code) {
    // The path is asked for at each key press, not fixed while the commands are being connected.
    config_screen::ConfigurationScreen(config::LoadedConfigPath());
  };
  connections[browser::Command::kExtensionEditor] = [](browser::Browser&, keys::Code) {
    hotkeys::EditExtensionTable();
  };
  connections.fileAction = hotkeys::FileAction;
  connections[browser::Command::kFindFiles] = [](browser::Browser& b, keys::Code) {
    found_file::FindFiles(b);
  };
  ConnectFileCommands(connections);
  entry_forms::ShowStoreNotices();
  cmdline::LineState history;
  cmdline::ConnectCommandLine(connections, history);
  saver::FieldState starfield;  // speed and turns carry over from one run to the next
  // The state is kept by reference between runs, while each run gets a new seed.
  connections.runSaver = [&starfield] { saver::RunStarfield(starfield, saver::FreshSeed()); };
  ConnectArchives(connections, archiveSession);
  // The handlers hold references to locals of main, which stay alive until this call returns. The
  // copies in the history are released only after the browser has ended, when no command can use
  // them any more.
  main_course::RunZavi(argc, argv, [&](std::string_view firstParam) {
    browser::RunBrowser(connections, firstParam);
    cmdline::ReleaseCopies(history);
  });
}
