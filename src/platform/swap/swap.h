// Child programs, the job the DOS system gave to its swapping kit: the terminal is handed
// to the child and taken back afterwards, the current directory is left as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace swap {

struct ChildResult {
  int error = 0;         // DOS error when the program could not be started (2 not found)
  int exitCode = 0;      // the child's exit code
  std::string finalDir;  // DOS path of the directory the child ended in, when known
};

// Runs on the child's screen once the child has ended, before the program's screen comes
// back: what the caller shows below the child's output (console writes go there) and the
// key it waits for.
using OnChildScreen = std::function<void(const ChildResult& result)>;

// Runs a program file with a command line. The argument vector comes straight from the
// command line, never through a shell, except when the program is the command
// interpreter (COMSPEC): then "/C text" runs text through the user's shell.
ChildResult RunChild(std::string_view programDosPath, std::string_view commandLine,
                     const OnChildScreen& onChildScreen = {});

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
// sh -c 'COMMAND "$1"' zavi FILE, the file's host path never part of the command text; a
// command that names "$1" itself places it there. A command all in upper case (a table
// from DOS) whose program the host does not have runs in lower case.
ChildResult RunCommandOnFile(std::string_view command, std::string_view fileDosPath,
                             const OnChildScreen& onChildScreen = {});

// A file of a drive that child programs cannot reach (an image, a CD) handed to them as a
// copy in a directory they can.
struct ChildCopy {
  std::string file;  // DOS path of the file on its drive
  std::string copy;  // DOS path of the copy
  int64_t size = 0;  // the copy as it was made
  int64_t modifiedNs = 0;
};
// Copies file into directory under its real name (its long name, else its DOS name), with
// its stamp; the copy of a read-only file is read only. The DOS error of a failure.
int CopyForChild(std::string_view file, std::string_view directory, ChildCopy& copy);
// Whether the copy's size or modification time is no longer as it was made.
bool CopyChanged(const ChildCopy& copy);
// Writes the copy over the file through the drive's own replace; the file keeps its
// attributes. The DOS error of a failure, the file then as it was.
int PutCopyBack(const ChildCopy& copy);

// ---- Directories of their own for child programs (an archiver's output) ------------
// A child may leave there what DOS cannot list (links, dangling or not, FIFOs, devices)
// and names DOS cannot hold; these see it as the host does.

// An entry a child left, by the host's name for it.
struct LeftEntry {
  std::string name;        // the host's name: the real one
  std::string dosPath;     // the DOS path that names it
  bool plainFile = false;  // a file of its own: no link of either kind, directory or device
};
std::vector<LeftEntry> EntriesLeft(std::string_view directory);
// Makes an empty file under a real name (a member's long name) in such a directory, never
// one that was there: its DOS path, "" when the host cannot hold the name.
std::string MakeChildFile(std::string_view directory, std::string_view realName);
// Moves a file of such a directory into a directory the host holds, under the file's
// real name (its host name), through the atomic replace: a file of that name there is
// replaced, keeping its mode and attributes, only with IfTaken::kReplace (else
// kFileExists); a directory of that name stays (kAccessDenied). placed gets the DOS path
// the file then has.
enum class IfTaken : uint8_t { kRefuse, kReplace };
int PlaceChildFile(std::string_view file, std::string_view directory, IfTaken ifTaken,
                   std::string& placed);
// Removes such a directory with whatever it holds, following no link: a link goes as a
// link, a subdirectory with its tree, whatever its modes. On a drive the host cannot
// reach, the files DOS lists and the directory go.
void RemoveChildDirectory(std::string_view directory);

}  // namespace swap
