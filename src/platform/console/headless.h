// A console backend without a terminal, for tests: keys come from a script, the screen is
// read back as text and attributes, tones are recorded. Reading past the end of the script
// throws ScriptExhausted, so that a test fails instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/keys/keychar.h"

namespace console {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless console: key script exhausted") {}
};

struct Tone {
  int hz;
  int ms;
};

class HeadlessBackend : public Backend {
 public:
  // Installs itself as the console's backend and resets the screen to mode 3.
  HeadlessBackend();
  ~HeadlessBackend() override;

  void PushKeys(std::initializer_list<keys::Code> keys);
  void PushKey(keys::Code k);
  void PushText(std::string_view text);  // each character as its key with scan code
  size_t PendingKeys() const { return keys_.size(); }

  // Called on every poll (and in every wait) that finds no key; when the script is
  // exhausted and this is unset, the poll limit below throws ScriptExhausted (a wait
  // throws at once).
  std::function<void()> onEmptyPoll;
  int emptyPollLimit = 100000;

  // Screen readback (1-based). RowText gives the CP437 bytes, RowUtf8 the glyphs.
  std::string RowText(int y) const;
  std::string RowUtf8(int y) const;
  std::string Text(int x, int y, int length) const;  // CP437 bytes
  uint8_t CharAt(int x, int y) const;
  uint8_t AttrAt(int x, int y) const;
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  bool CursorShown() const { return cursorVisible_; }

  const std::vector<Tone>& Tones() const { return tones_; }
  int Suspensions() const { return suspensions_; }
  bool SessionEnded() const { return ended_; }
  // What was written to the plain console after the session ended (CP437, CR LF kept).
  const std::string& StreamText() const { return stream_; }
  const std::vector<uint8_t>& StreamAttrs() const { return streamAttrs_; }

  void Present(const uint8_t* video, int cursorX, int cursorY, bool cursorVisible) override;
  std::optional<keys::Code> PollKey() override;
  keys::Code WaitKey() override;
  // Answers at once, as PollKey does, and records how long the program asked to sleep.
  std::optional<keys::Code> WaitKeyFor(int ms) override;
  const std::vector<int>& Waits() const { return waits_; }
  void Sound(int hz) override;
  void NoSound() override;
  void Delay(int ms) override;
  void Suspend() override { ++suspensions_; }
  void Resume() override {}
  // What the screen handed to a child shows, as the test sets it: nothing by default.
  bool childWrote = false;
  bool ChildWrote() override { return childWrote; }
  void EndSession() override { ended_ = true; }
  void StreamWrite(uint8_t ch, uint8_t attr, bool glyph) override;
  void StreamClearEol(uint8_t attr) override;

 private:
  std::deque<keys::Code> keys_;
  std::vector<int> waits_;
  int emptyPolls_ = 0;
  int cursorX_ = 1, cursorY_ = 1;
  bool cursorVisible_ = false;
  int soundingHz_ = 0;
  std::vector<Tone> tones_;
  int suspensions_ = 0;
  bool ended_ = false;
  std::string stream_;
  std::vector<uint8_t> streamAttrs_;
};

}  // namespace console
