// The printer device LPT1 on a Linux host. The program prints into a job (raw: the bytes
// as they are); at its end the job goes to the host's print spooler, `lp` or else `lpr`
// found on PATH, which reads the bytes on its standard input. The spooler is started
// with an argument vector, never through a shell, so nothing printed is ever obeyed.
// Without a spooler the job is appended to a file, where it can be read or printed later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace printer {

struct Printer {
  std::vector<std::string> spooler;  // the spooler's argument vector; empty: the file
  std::string file;                  // the host file a job goes to without a spooler
  std::string job;                   // what was printed since the last job ended
};

// Looks the spooler up on PATH; fallbackFile is where jobs go without one.
Printer OpenPrinter(std::string fallbackFile);

void Print(Printer& printer, std::string_view bytes);

// Hands the job over and starts the next one empty. 0, or the DOS error of the failure:
// 29 (write fault) when the spooler failed or the file could not be written.
int EndJob(Printer& printer);

}  // namespace printer
