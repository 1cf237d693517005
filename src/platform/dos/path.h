// DOS names and paths as text: the 8.3 name rules, the blank-padded 11-character form in
// which wildcards are matched, and the one canonical form every path is brought to before
// a drive sees it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// An ASCII character DOS allows in a file name, in either letter case. (Codes above 127
// are allowed too where DOS names are taken as they are: see MakeCanonical.)
bool IsNameChar(char c);
// A valid 8.3 name of ASCII characters in any letter case: 1-8 name characters, optionally
// a dot and 1-3 more; what a host name must be to stand for itself.
bool IsValid83(std::string_view name);
bool HasWildcard(std::string_view text);
std::string Upper(std::string_view text);
// Whether a name can be a real name (dos.h): not empty, not "." or "..", no "/" or NUL,
// at most 255 bytes, as every file system here takes a name.
bool CanBeRealName(std::string_view name);

// The 11-character form: the name blank-padded to 8, the extension to 3; a '*' fills the
// rest of its part with '?'. "." and ".." keep their dots in the name part.
std::string ToFcb(std::string_view name);
// '?' matches any character, the padding blank included.
bool FcbMatch(std::string_view pattern11, std::string_view name11);
// "MYDISK01ABC" -> "MYDISK01.ABC", "GAMES      " -> "GAMES".
std::string FcbToName(std::string_view fcb11);

// The current directory of a mapped drive as "\DIR\SUB" ("\" at the root); nullopt for an
// unmapped drive.
using CurrentDirOf = std::function<std::optional<std::string>(char)>;

// Canonical form "C:\DIR\FILE.EXT" of a path given in any of the DOS forms (absolute,
// drive-relative, relative, "." and "..", forward slashes, any letter case). Names are cut
// to 8.3 as DOS does; '*' and '?' stay, and so do codes above 127 (code page letters).
// Empty for an invalid path or an unmapped drive.
std::string MakeCanonical(std::string_view path, char currentDrive,
                          const CurrentDirOf& currentDirOf);

// Every part between the separators, empty ones included: "a;;b" -> {"a", "", "b"}.
std::vector<std::string> SplitText(std::string_view text, char sep);
// "\A\B" -> {"A", "B"}; "\" -> {}.
std::vector<std::string> SplitComponents(std::string_view drivePath);
// Splits a canonical path "C:\DIR\NAME" into "C:\DIR" and "NAME" ("C:\" and "" at a root).
void SplitLast(std::string_view canonical, std::string& dir, std::string& name);
// "\DIR" + "NAME" -> "\DIR\NAME"; "\" + "NAME" -> "\NAME".
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace dos
