/*
 * Sends console text straight to standard output, keeping no screen image and reporting no polled
 * keys. StartPlainConsole finds out once whether the output is a terminal, wants colours and takes
 * UTF-8, then installs the single backend. With colours on, writes pass through plain_, which
 * carries the attribute and column from one call to the next; otherwise only the characters go
 * out. An exit handler resets the colours and flushes.
 */
#include "platform/console/plainconsole.h"

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/console/termstream.h"
#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/tty/tty.h"

namespace console {
namespace {

class PlainBackend final : public Backend {
 public:
  PlainBackend(bool terminal, bool colours, bool unicode) : terminal_(terminal), colours_(colours) {
    plain_.scheme = SchemeFor(16, 256);
    plain_.unicode = unicode;
  }

  void Present(const uint8_t*, int, int, bool) override {}
  std::optional<keys::Code> PollKey() override { return std::nullopt; }
  // One byte typed on a terminal; without one there is nobody to wait for.
  keys::Code WaitKey() override {
    // Input that is no terminal, a failed Begin, end of file and a read error all give this same
    // code, so the caller always gets an answer.
    if (!isatty(STDIN_FILENO)) return 0x1C0D;
    if (!tty::Begin(STDIN_FILENO, STDOUT_FILENO)) return 0x1C0D;
    tty::SetRawInput();
    unsigned char byte = 0;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    tty::SetOriginalModes();
    return got == 1 ? byte : 0x1C0D;
  }
  void Sound(int hz) override {
    if (!terminal_ || hz <= 0) return;
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
  void NoSound() override {}
  void Delay(int ms) override {
    std::fflush(stdout);
    if (terminal_ && ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  void Suspend() override {}
  void Resume() override {}
  void EndSession() override {}
  void StreamWrite(uint8_t ch, uint8_t attr, bool glyph) override {
    std::string out;
    // Without colours, carriage return, bell (7) and backspace (8) are dropped, unless glyph asks
    // for their CP437 characters.
    if (colours_) {
      glyph ? PlainWriteGlyph(plain_, ch, attr, out) : PlainWrite(plain_, ch, attr, out);
    } else if (glyph || (ch != '\r' && ch != 7 && ch != 8)) {
      if (!glyph && ch == '\n') {
        out += '\n';
      } else {
        char32_t g = core::Cp437ToUnicode(ch);
        core::AppendUtf8(out, plain_.unicode ? g : PlainGlyph(g));
      }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  void StreamClearEol(uint8_t attr) override {
    if (!colours_) return;
    std::string out;
    PlainClearEol(plain_, attr, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  void Finish() {
    std::string out;
    PlainReset(plain_, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }

 private:
  bool terminal_;
  bool colours_;
  PlainConsole plain_;
};

}  // namespace

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

void StartPlainConsole() {
  static PlainBackend* backend = nullptr;
  if (backend) return;
  // Must precede nl_langinfo: until then the C locale is in force and the codeset would not be the
  // user's.
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  const bool unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  const bool terminal = OutputIsTerminal();
  backend = new PlainBackend(terminal, terminal && ColoursWanted(std::getenv("NO_COLOR")), unicode);
  // Registered once, as later calls return above; the backend is never deleted, so it still exists
  // when this runs.
  std::atexit([] { backend->Finish(); });
  Install(backend);
  EndFullScreen();
}

}  // namespace console
