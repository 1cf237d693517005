// keyecho: shows the PC key code of every key the terminal sends, one per line as four
// hexadecimal digits, so that a user can check that the terminal gives the programs the
// keys they need. Ctrl+C shows 0000, what the BIOS queues for Ctrl-Break; Ctrl+Z shows
// 2C1A, the code on which the programs stop. Esc twice in a row ends it.
#include <cstdio>
#include <cstdlib>

#include "platform/console/keyreader.h"
#include "platform/core/breakflag.h"
#include "platform/tty/tty.h"

// Last: curses.h and term.h define macros with common names.
#include <curses.h>
#include <term.h>

int main() {
  if (!tty::Begin(0, 1)) {
    std::fputs("keyecho: ulaz i izlaz moraju biti terminal\n", stderr);
    return 1;
  }
  int error = 0;
  const bool described = setupterm(nullptr, 1, &error) == OK;
  keys::KeyProfile profile = console::ProfileForTerminal(std::getenv("TERM"));
  console::KeyboardModes modes = described ? console::KeyboardModesFromTerminfo(profile)
                                           : console::KeyboardModesFor(profile, nullptr, nullptr);

  core::CatchInterruptSignal();
  tty::Take(modes.leave);
  tty::SetRawInput();
  tty::WriteAll(modes.enter);
  tty::RestoreOnEveryWayOut([leave = modes.leave] {
    if (!tty::Taken()) return;
    tty::Release();
    tty::WriteAll(leave);
    tty::SetOriginalModes();
  });
  tty::WriteAll("Pritisnite tipke; dvaput Esc za kraj.\r\n");

  console::KeyReader reader(0, profile);
  for (int escapes = 0; escapes < 2;) {
    std::optional<keys::Code> k = reader.Next(-1);
    if (!k && core::BreakRequested()) {
      core::ClearBreak();
      k = keys::kBreakKey;  // as the BIOS queues Ctrl-Break
    }
    if (!k) {
      if (tty::TakeContinued()) {  // the stop gave the terminal back to the shell
        tty::Take(modes.leave);
        tty::SetRawInput();
        tty::WriteAll(modes.enter);
      }
      continue;
    }
    char line[8];
    std::snprintf(line, sizeof line, "%04X\r\n", *k);
    tty::WriteAll(line);
    escapes = *k == keys::kEsc ? escapes + 1 : 0;
  }
  return 0;
}
