// DESCRIPT.ION, the file descriptions of one directory: a text file in that directory,
// one line per described file, the file's name (NAME.EXT, or NAME alone), one blank and
// the description. Lines end with CR LF; a bare LF is accepted, CR characters are
// skipped, Ctrl-Z ends the text, and a line longer than 255 characters is cut.
//
// Every rewrite goes through the DOS layer's replace, so a reader sees the old or the
// new file; the file is made hidden after each change.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/files.h"

namespace descriptions {

inline constexpr size_t kLineCapacity = 255;
inline constexpr size_t kDescriptionWidth = 40;

// The description file of a directory ("" for the current directory); a backslash is
// added to the directory when missing. DOS names are the same in any case; the file is
// opened by its lower-case name.
std::string FilePath(std::string_view directory);

// ---- Reading -------------------------------------------------------------------------

// Reads the lines of a description file a buffer at a time, so that a file of any size
// takes the memory of one buffer and one line.
class LineReader {
 public:
  LineReader();
  int Open(std::string_view path);  // a DOS error code
  // The next line without its end; false after the last one, or after a failed read.
  bool Next(std::string& line);
  // The DOS error of a read that failed (a damaged or removed medium): the lines given
  // were not all there are.
  int Error() const { return error_; }

 private:
  bool Fill();
  dos::RecordFile file_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;  // Ctrl-Z or the end of the file was read
  int error_ = 0;
};

// ---- Matching ------------------------------------------------------------------------

// The names a line can belong to, upper-cased: the text from the first and (behind a
// leading blank, tab or double quote) from the second character up to the next blank,
// tab, double quote or the end. Names hold none
// of those characters, so a name belongs to the line exactly when it equals one of the
// two (compared without regard to case).
std::array<std::string, 2> LineNames(std::string_view line);
bool BelongsTo(std::string_view line, std::string_view name);

// The description part of a line that belongs to a name, as the line holds it: the text
// two characters after the name's length, at most `window` characters of it, leading
// blanks removed, cut to 40 characters. A line in UTF-8 (as Linux tools write it) counts
// by its characters.
std::string DescriptionBytes(std::string_view hostLine, size_t nameLength,
                             size_t window = std::string_view::npos);
// The same as the screen shows it: each character of a UTF-8 line, or each code of a line
// in the media's code page (DORVEX_CODEPAGE), as its CP437 glyph or nearest ASCII letter.
std::string DescriptionText(std::string_view hostLine, size_t nameLength,
                            size_t window = std::string_view::npos);

// The description of name from the first line that belongs to it, looked at in a window
// of 60 characters; empty when the file or the line does not exist. A name ending in a
// point ("README.") is looked up without it.
std::string Lookup(std::string_view path, std::string_view name);

// Every description of a file in one pass, by upper-case name: for each name the bytes of
// its first line (DescriptionBytes in Lookup's window), as a copy writes them again
// (operations over many files of a directory read it once).
std::unordered_map<std::string, std::string> LookupAll(std::string_view path);

// ---- Writing -------------------------------------------------------------------------
// Each returns a DOS error code (0 = done). Names are written as given; the lines of
// other files are written back as they were read (cut to 255, ended by CR LF). A file
// left without lines is deleted; a change that changes no line writes nothing. A failure
// (a full disk, a read-only or removed medium, a read that failed) leaves the file as it
// was; the replacements killed programs left in its directory go first.

// Replaces the lines of name with one line "name description"; an empty description
// only removes them. A missing file is created for a description.
int SetLine(std::string_view path, std::string_view name, std::string_view description);
// Adds "name description" after all present lines, keeping any line name already has
// (a copy joining its target's descriptions).
int AppendLine(std::string_view path, std::string_view name, std::string_view description);
// Removes the lines of name.
int RemoveLine(std::string_view path, std::string_view name);

// Many names of one directory in one rewrite: the lines of every name are replaced by
// its new line (none for an empty description), added in the order given.
struct NamedDescription {
  std::string name;
  std::string description;
};
int SetLines(std::string_view path, const std::vector<NamedDescription>& entries);
// Gives the lines of each `from` to its `to`: the new name and the rest of the old line
// after the old name (its blank and description), in one rewrite (the names a copied
// tree's files got).
struct Renamed {
  std::string from, to;
};
int RenameLines(std::string_view path, const std::vector<Renamed>& names);
// The same, keeping the lines of `from` too (after each its copy): a rename puts the new
// name's line in place before the file takes the name, and removes the old one after.
// Lines `to` had before go.
int CopyLines(std::string_view path, const std::vector<Renamed>& names);

}  // namespace descriptions
