/*
 * Translates between DOS-style command lines and what host programs and shells expect. RunChild in
 * child.cpp splits the line for an ordinary program, but for the command interpreter it extracts
 * the text after /C and, if the shell is a known POSIX one, wraps it so that the final directory
 * is reported. The remaining functions turn names and DOS paths into words a shell reads
 * literally.
 */
#include "platform/swap/cmdline.h"

#include "platform/dos/dos.h"

namespace swap {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts an argument, so "" yields an empty one; a"b c"d yields the single
      // argument ab cd.
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(arg);
      arg.clear();
      inArg = false;
    } else {
      arg += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(arg);
  return args;
}

bool InterpreterCommand(std::string_view line, std::string& text) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  line.remove_prefix(start);
  if (line.size() < 2 || line[0] != '/' || (line[1] != 'C' && line[1] != 'c')) return false;
  // The switch must stand alone: /Cdir is refused, while a bare /C succeeds with empty text.
  if (line.size() > 2 && line[2] != ' ' && line[2] != '\t') return false;
  line.remove_prefix(2);
  size_t body = line.find_first_not_of(" \t");
  text = body == std::string_view::npos ? std::string() : std::string(line.substr(body));
  return true;
}

bool IsPosixShell(std::string_view hostPath) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  std::string_view name = hostPath.substr(hostPath.rfind('/') + 1);
  for (std::string_view known : {"sh", "bash", "dash", "zsh", "ksh", "ksh93", "mksh", "ash", "yash",
                                 "posh", "lksh", "pdksh"}) {
    if (name == known) return true;
  }
  return false;
}

std::vector<std::string> PosixShellCommand(const std::string& shell, const std::string& text) {
  // The eval runs in the same shell as the trap, so a cd in the command shows in the reported
  // directory, even if the command calls exit.
  std::string script = "trap 'pwd -P >&" + std::to_string(kDirDescriptor) + "' EXIT\neval \"$1\"";
  // After the script come $0 and then $1, so the text needs no quoting of its own.
  return {shell, "-c", script, shell.substr(shell.rfind('/') + 1), text};
}

std::string ShellQuoted(std::string_view text) {
  bool plain = !text.empty() && text.find_first_not_of(
                                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "0123456789._-+/") == std::string::npos;
  if (plain) return std::string(text);
  std::string quoted = "'";
  // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellName(std::string_view name) {
  // The ./ keeps a name such as -x from being read as an option.
  return (name.substr(0, 1) == "-" ? "./" : "") + ShellQuoted(name);
}

std::string ShellWord(std::string_view dosPath) {
  std::string host = dos::HostPath(dosPath);
  std::string name = host.substr(host.rfind('/') + 1);
  // An empty name stays empty; quoting would turn it into ''.
  return name.empty() ? name : ShellName(name);
}

std::string ShellPath(std::string_view dosPath) {
  std::string host = dos::HostPath(dosPath);
  return host.empty() ? host : ShellQuoted(host);
}

}  // namespace swap
