// Child programs, the job the DOS system gave to its swapping kit: the terminal is handed
// to the child and taken back afterwards, the current directory is left as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace swap {

struct ChildResult {
  int error = 0;         // DOS error when the program could not be started (2 not found)
  int exitCode = 0;      // the child's exit code
  std::string finalDir;  // DOS path of the directory the child ended in, when known
};

// Runs a program file with a command line. The argument vector comes straight from the
// command line, never through a shell, except when the program is the command
// interpreter (COMSPEC): then "/C text" runs text through the user's shell.
ChildResult RunChild(std::string_view programDosPath, std::string_view commandLine);

// One argument of a program run by RunProgram: text given to it as it stands, or a DOS
// path that it gets as the host's.
struct ChildArgument {
  std::string text;
  bool dosPath = false;
};

// Runs a program file with an argument vector, never through a shell, in the DOS directory
// workDir. Error kPathNotFound when workDir or a path argument is not on a drive the host
// program can reach (an image drive), kFileNotFound when the program is not there.
ChildResult RunProgram(std::string_view programDosPath, const std::vector<ChildArgument>& args,
                       std::string_view workDir);
// Whether a program run by RunProgram can be given this DOS path.
bool ChildCanReach(std::string_view dosPath);
// The program file's own name in lower case, after the links that lead to it (a tool
// installed under another tool's name, like unrar for unrar-free, is told by it).
std::string ProgramIdentity(std::string_view programDosPath);

// Runs a command of the user's own through /bin/sh with a file as its one argument:
// sh -c 'COMMAND "$1"' zavi FILE, the file's host path never part of the command text. A
// command all in upper case (a table from DOS) whose program the host does not have runs
// in lower case.
ChildResult RunCommandOnFile(std::string_view command, std::string_view fileDosPath);

}  // namespace swap
