// DOS command lines as host argument vectors. Outside the command interpreter no shell
// ever sees a command line: blanks separate the arguments, double quotes group them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace swap {

std::vector<std::string> SplitCommandLine(std::string_view line);

// The text that "/C text" asks the interpreter to run; false for anything else (the
// interactive interpreter).
bool InterpreterCommand(std::string_view line, std::string& text);

// A shell that speaks the POSIX language (sh, bash, dash, zsh, ksh and kin).
bool IsPosixShell(std::string_view hostPath);

// The argument vector that runs text in a POSIX shell and writes the directory it ended
// in to descriptor kDirDescriptor, also when the text ends with exit. The text is an
// argument of its own, never pasted into the script.
inline constexpr int kDirDescriptor = 3;
std::vector<std::string> PosixShellCommand(const std::string& shell, const std::string& text);

// A text as one word of the POSIX shell: in single quotes when it holds anything but
// letters, digits and ._-+/.
std::string ShellQuoted(std::string_view text);
// A file's name as one word of the POSIX shell that no command takes for an option:
// quoted as ShellQuoted, with "./" in front of a name that begins with "-".
std::string ShellName(std::string_view name);
// The host name of the entry that a DOS path names, as ShellName gives it; empty when no
// drive maps the path.
std::string ShellWord(std::string_view dosPath);
// The whole host path of a DOS path as one word of the POSIX shell; empty when no drive
// maps it.
std::string ShellPath(std::string_view dosPath);

}  // namespace swap
