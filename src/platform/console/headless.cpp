/*
 * Plays the part of a terminal from memory: key reads take from a queue, and sounds, waits and
 * streamed output are recorded. Text and attributes are read directly from video memory, so they
 * are current without a Flush, whereas the cursor is the one given to the last Present. Both kinds
 * of key read share a count of empty polls, reset by each key delivered.
 */
#include "platform/console/headless.h"

#include "platform/core/cp437.h"

namespace console {

HeadlessBackend::HeadlessBackend() {
  Install(this);
  SetVideoMode(3);
}

HeadlessBackend::~HeadlessBackend() {
  // Another backend may have been installed since; it must stay in place.
  if (CurrentBackend() == this) Install(nullptr);
}

void HeadlessBackend::PushKeys(std::initializer_list<keys::Code> keys) {
  for (auto k : keys) keys_.push_back(k);
}

void HeadlessBackend::PushKey(keys::Code k) {
  keys_.push_back(k);
}

void HeadlessBackend::PushText(std::string_view text) {
  for (char c : text) keys_.push_back(keys::KeyForChar(static_cast<uint8_t>(c)));
}

std::string HeadlessBackend::Text(int x, int y, int length) const {
  std::string out;
  const uint8_t* v = VideoMemory();
  // Stops at the right edge: x = 78 with length 10 gives 3 characters. The row is not checked.
  for (int i = 0; i < length && x + i <= kColumns; ++i)
    out += static_cast<char>(v[CellOffset(x + i, y)]);
  return out;
}

std::string HeadlessBackend::RowText(int y) const {
  return Text(1, y, kColumns);
}
std::string HeadlessBackend::RowUtf8(int y) const {
  return core::Cp437ToUtf8(RowText(y));
}

uint8_t HeadlessBackend::CharAt(int x, int y) const {
  return *CellAt(x, y);
}
uint8_t HeadlessBackend::AttrAt(int x, int y) const {
  return CellAt(x, y)[1];
}

void HeadlessBackend::Present(const uint8_t*, int cursorX, int cursorY, bool cursorVisible) {
  cursorX_ = cursorX;
  cursorY_ = cursorY;
  cursorVisible_ = cursorVisible;
}

std::optional<keys::Code> HeadlessBackend::PollKey() {
  if (!keys_.empty()) {
    emptyPolls_ = 0;
    auto k = keys_.front();
    keys_.pop_front();
    return k;
  }
  // Keys added by the callback are delivered by the next poll, as this one still returns nothing.
  // With a callback set, empty polls are not counted here.
  if (onEmptyPoll) {
    onEmptyPoll();
  } else if (++emptyPolls_ > emptyPollLimit) {
    throw ScriptExhausted();
  }
  return std::nullopt;
}

keys::Code HeadlessBackend::WaitKey() {
  // A wait is polls until a key comes: onEmptyPoll may look at the screen and add keys.
  while (keys_.empty()) {
    // Without a callback nothing could ever add a key, so the wait fails at once; with one, the
    // limit ends a callback that never supplies any.
    if (!onEmptyPoll || ++emptyPolls_ > emptyPollLimit) throw ScriptExhausted();
    onEmptyPoll();
  }
  emptyPolls_ = 0;
  auto k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<keys::Code> HeadlessBackend::WaitKeyFor(int ms) {
  waits_.push_back(ms);
  return PollKey();
}

void HeadlessBackend::Sound(int hz) {
  NoSound();
  soundingHz_ = hz;
  // Each tone starts at 0 ms and grows with the delays made while it sounds, so the console's bell
  // is recorded as 800 Hz for 100 ms. No real time passes.
  tones_.push_back({hz, 0});
}

void HeadlessBackend::NoSound() {
  soundingHz_ = 0;
}

void HeadlessBackend::Delay(int ms) {
  if (soundingHz_ && !tones_.empty()) tones_.back().ms += ms;
}

void HeadlessBackend::StreamWrite(uint8_t ch, uint8_t attr, bool) {
  // Text and attributes grow in step: byte i of the stream has attribute i.
  stream_ += static_cast<char>(ch);
  streamAttrs_.push_back(attr);
}

void HeadlessBackend::StreamClearEol(uint8_t) {}

}  // namespace console
