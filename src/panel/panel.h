// The directory panel's data: every entry is one fixed-column text line, and everything
// that draws, searches, marks or enters entries reads its data back out of those columns.
// Reading and the columns need no screen, so entry and file operations use them without
// the browser's loop.
//
//   columns  content
//   1        mark: blank, or 251 while marked
//   2        blank
//   3-14     name field: base padded to 9 and extension (3), or a dotless name padded
//            to 12; column 11 holds 176 for a file whose attribute is not just archive
//   15-24    length right-aligned in 10 (in K, M or G beyond 10 digits), or "  <DIR>   "
//            (the "<DIR>" in 17-21)
//   25       blank
//   26-38    date and time as StampText (13 characters)
//   39       blank
//   40-79    description, when one was found
//   80       blank while marked
//   81-      mark number in decimal while marked
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace panel {

using PanelLine = std::string;

inline constexpr size_t kLineCapacity = 255;
inline constexpr size_t kDirectoryCapacity = 150;
inline constexpr size_t kDescriptionWidth = 40;
inline constexpr int kDescriptionColumn = 40;
inline constexpr int kMarkColumn = 81;
inline constexpr char kMarkChar = static_cast<char>(251);
inline constexpr char kAttributeMarker = static_cast<char>(176);

// The reader an archive goes to; the panel inside an archive keeps it.
enum class ArchiveKind : uint8_t { kNone = 0, kZip = 1, kArj = 2, kArc = 3, kRar = 4 };

// The list state the browser shows.
struct DirectoryPanel {
  std::vector<PanelLine> lines;
  int topIndex = 1;     // 1-based index of the entry in the first cell
  int cursorIndex = 1;  // 1-based index of the selected entry
  std::string panelDirectory;
  std::string fileWildcard = "*.*";
  std::string descriptionWildcard = "*";
  int64_t listedBytes = 0;
  int listedCount = 0;
  int64_t markedBytes = 0;
  int markedCount = 0;
  ArchiveKind archiveKind = ArchiveKind::kNone;  // kNone: a directory
  std::string archiveName;
  std::string archivePath;  // level inside the archive, "" for its top
  uint8_t savedTop = 0, savedCursor = 0;
  std::string homeDirectory;
  uint32_t diskChanges = 0;  // dos::DiskChanges of its drive when it was read
};

// ---- Building lines ------------------------------------------------------------------

// The 12-character name field of a DOS name ("." and ".." stand unsplit).
std::string NameField(std::string_view dosName);
PanelLine DirectoryLine(std::string_view dosName, uint32_t stamp);
PanelLine FileLine(std::string_view dosName, uint8_t attr, uint64_t size, uint32_t stamp);
// Columns 15-24 of a file: its length in digits while they fit, else in whole K (M, G for
// still longer ones), so that the date keeps its columns; EntryLength reads either back.
std::string LengthField(uint64_t size);

// ---- Reading lines back --------------------------------------------------------------

// Columns from..to (1-based, inclusive), padded with blanks when the line is shorter.
std::string Columns(const PanelLine& line, int from, int to);
std::string BaseName(const PanelLine& line);   // columns 3-10, trailing blanks removed
std::string Extension(const PanelLine& line);  // columns 12-14, trailing blanks removed
// NAME.EXT, or NAME for a name without extension.
std::string EntryName(const PanelLine& line);
// NAME.EXT, or NAME. for a name without extension: the form file actions and the jump
// search see.
std::string DottedName(const PanelLine& line);
bool IsDirectoryLine(const PanelLine& line);  // "<DIR>" from column 17
bool IsParentLine(const PanelLine& line);     // ".." in columns 3-4
bool IsMarked(const PanelLine& line);         // column 1 not blank
// Columns 15-25 as a length (a K, M or G field as that many units); 0 for a directory.
int64_t EntryLength(const PanelLine& line);
// The length field as the panel shows it: from 1000000000 bytes on, whose digits would
// touch the extension, in K, M or G ("      3.0G"); a directory's field as it stands.
std::string ShownLengthField(const PanelLine& line);
std::string LineDescription(const PanelLine& line);  // columns 40-79, trailing blanks removed
int MarkNumber(const PanelLine& line);               // digits from column 80; 0 when unmarked

// The archive kind a file name names: .ZIP, .ARJ and ARJ volumes .A01, .ARC, .RAR and RAR
// volumes .R00, each after the first character.
ArchiveKind ArchiveKindOf(std::string_view dosName);

// ---- Reading a directory -------------------------------------------------------------

// What a read reports while it runs: the entry count so far and the description lines
// read so far. Either may be empty.
struct ReadProgress {
  std::function<void(int)> entries;
  std::function<void(int)> descriptions;
};

// Fills a new list from panelDirectory (or the current directory when that cannot be
// entered) with fileWildcard, descriptionWildcard and the ATRIBUTI setting. Clears the
// totals and archiveKind; keeps topIndex and cursorIndex unless they fall outside the
// new list. The process's current directory is the same afterwards.
void ReadDirectory(DirectoryPanel& panel, const ReadProgress& progress = {});
// The drive of panelDirectory (the current drive while it has none).
char PanelDrive(const DirectoryPanel& panel);
// Whether another disk is in the panel's drive than the one its entries were read from,
// looking at the medium now.
bool DiskChangedSinceRead(const DirectoryPanel& panel);
// Appends the files of the current directory that match one pattern, each name once.
void ReadPattern(DirectoryPanel& panel, std::string_view pattern, const ReadProgress& progress);
// Attaches descriptions from the description file of the current directory and applies the
// description wildcard.
void LoadDescriptions(DirectoryPanel& panel, const ReadProgress& progress);

// ---- Layouts -------------------------------------------------------------------------

inline constexpr int kPanelRows = 19;
inline constexpr int kFirstPanelRow = 4;

// Columns of cells of a layout code (1, 2, 4, 6; 7 counts as one); an unknown code is
// shown as layout 1.
int LayoutColumns(uint8_t layout);
int CellWidth(uint8_t layout);
int PageSize(uint8_t layout);
// The next layout for Alt+M: 1, 2, 4, 6, 7, then 1 again.
uint8_t NextLayout(uint8_t layout);

}  // namespace panel
