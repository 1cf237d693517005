/*
 * Turns terminal input into key codes by polling the input descriptor together with a wake
 * descriptor, decoding what arrives and queueing the result. The decoder can hold back an
 * unfinished sequence, so Next also runs it on timeouts, with no new bytes. The rest builds the
 * strings that switch the keyboard modes on and off; the terminfo lookups need an entry already
 * loaded by curses or setupterm.
 */
#include "platform/console/keyreader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/core/breakflag.h"
#include "platform/core/runtime.h"
#include "platform/core/wakeup.h"
#include "platform/keys/terminfokeys.h"

// Last: curses.h and term.h define macros with common names.
#include <curses.h>
#include <term.h>

namespace console {
namespace {

// A steady clock, so that setting the system time cannot stretch or cut a wait.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The terminal hung up: end as SIGHUP does, and for good even where SIGHUP is ignored.
[[noreturn]] void HangUp() {
  raise(SIGHUP);
  core::Exit(1);
}

}  // namespace

keys::KeyProfile ProfileForTerminal(const char* term) {
  // Compares the first five characters only, so names such as linux-16color count as well.
  return {term != nullptr && std::strncmp(term, "linux", 5) == 0,
          keys::TerminfoKeyTable(TerminfoString)};
}

KeyboardModes KeyboardModesFor(const keys::KeyProfile& profile, const char* smkx,
                               const char* rmkx) {
  KeyboardModes m{smkx ? smkx : "\x1b[?1h", rmkx ? rmkx : "\x1b[?1l"};
  // Some entries set the cursor keys only; the keypad needs DECKPAM / DECKPNM as well.
  if (m.enter.find("\x1b=") == std::string::npos) m.enter += "\x1b=";
  if (m.leave.find("\x1b>") == std::string::npos) m.leave += "\x1b>";
  if (!profile.linuxConsole) {
    m.enter += "\x1b[>4;1m";
    m.leave += "\x1b[>4m";
  }
  m.enter += "\x1b[?2004h";  // bracketed paste
  m.leave += "\x1b[?2004l";
  return m;
}

const char* TerminfoString(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr returns -1 for a name that is not a string capability and null for an absent one;
  // callers see nullptr for both.
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

KeyboardModes KeyboardModesFromTerminfo(const keys::KeyProfile& profile) {
  return KeyboardModesFor(profile, TerminfoString("smkx"), TerminfoString("rmkx"));
}

KeyReader::KeyReader(int fd, keys::KeyProfile profile)
    : fd_(fd), decoder_{profile, {}, 0, keys::EscapeWaitMs(std::getenv("ESCDELAY"))} {}

// Only the break itself is taken out: keys before and after it in the same batch stay queued for
// later calls.
bool KeyReader::Queue(const std::vector<keys::Code>& codes) {
  bool brk = false;
  for (keys::Code c : codes) {
    if (c == keys::kBreakKey) {
      core::RequestBreak();
      brk = true;
    } else {
      keys_.push_back(c);
    }
  }
  return brk;
}

void KeyReader::Feed(std::string_view bytes) {
  // Empty input is skipped because to the decoder it means that time has passed, as Next uses it.
  if (!bytes.empty()) Queue(keys::DecodeKeys(decoder_, bytes, NowMs()));
}

std::optional<keys::Code> KeyReader::Next(int waitMs) {
  const int64_t deadline = NowMs() + waitMs;
  for (;;) {
    if (!keys_.empty()) {
      keys::Code k = keys_.front();
      keys_.pop_front();
      return k;
    }
    int64_t now = NowMs();
    int wait = waitMs < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - now));
    int pending = keys::PendingWaitMs(decoder_, now);
    // Sleeps no longer than the decoder's own timer: with waitMs = 1000 and 25 ms pending, poll
    // gets 25. A negative pending value sets no limit, and an endless wait is shortened too.
    if (pending >= 0 && (wait < 0 || pending < wait)) wait = pending;

    pollfd p[2] = {{fd_, POLLIN, 0}, {core::WakeFd(), POLLIN, 0}};
    int ready = poll(p, 2, wait);
    if (ready < 0 && errno != EINTR) HangUp();
    // Checked before the input, so bytes that arrived at the same moment stay unread until the
    // next call.
    if (ready < 0 || p[1].revents != 0) {  // a signal: the caller looks at its flag
      core::DrainWakes();
      return std::nullopt;
    }
    std::vector<keys::Code> codes;
    if (p[0].revents != 0) {
      char buf[256];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) return std::nullopt;
      // End of input counts as a hang-up, while EAGAIN just leaves nothing to decode and the loop
      // goes on.
      if (n == 0 || (n < 0 && errno != EAGAIN)) HangUp();
      if (n > 0) codes = keys::DecodeKeys(decoder_, {buf, static_cast<size_t>(n)}, NowMs());
    } else {
      codes = keys::DecodeKeys(decoder_, {}, NowMs());
    }
    if (Queue(codes)) return std::nullopt;
    // A pending wait of exactly 0 means the decoder's timer has run out, so one more round lets it
    // release the held key even though the deadline has passed. If its timer is still running, the
    // held bytes remain in the decoder for a later call.
    if (keys_.empty() && waitMs >= 0 && NowMs() >= deadline &&
        keys::PendingWaitMs(decoder_, NowMs()) != 0)
      return std::nullopt;
  }
}

}  // namespace console
