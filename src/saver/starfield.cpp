/*
 * Moves a field of points in depth, turns them about up to three axes and projects them onto a
 * pixel buffer, one step per 100 ms frame. RunStarfield works on its own copy of the caller's
 * state and writes it back at the end. Each frame waits, steps every star, flushes, then draws a
 * random number and looks for a key; ApplyControl turns these into new speeds, sines and axis
 * switches for the next frame. Star respawns and the random axis flips draw from the same
 * generator, so the seed and the keys' timing together decide the picture.
 */
#include "saver/starfield.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/pixels.h"

namespace saver {
namespace {

constexpr std::chrono::milliseconds kFrame{100};
constexpr uint8_t kDarkest = 31;
constexpr int16_t kSineStep = 20;

// 16-bit and 32-bit wrap-around as the field's registers have it; conversions to a
// narrower signed type are modular, shifts of negative values arithmetic.
int16_t Wrap16(int32_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}
int32_t Wrap32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
// (a * c -/+ b * s) >> 15 with the products and the sum in 32 bits.
int16_t Turned(int16_t a, int16_t b, int16_t c, int16_t s, int sign) {
  // Summed in 64 bits because two products of -32768 * -32768 reach 2^31, which would overflow a
  // signed 32-bit sum; Wrap32 then wraps it in a defined way.
  int64_t sum = int64_t{a} * c + sign * (int64_t{b} * s);
  return Wrap16(Wrap32(sum) >> 15);
}

int16_t SpawnCoordinate(Random& r) {
  return Wrap16(r.Next(65535) - 32767);
}

void Respawn(Star& s, Random& r) {
  // z still holds the depth that was rejected. A star past the far limit restarts near, at
  // 256..511, and one that came too close restarts far, at 14500..15755; both lie inside the
  // limits StepStar checks.
  bool beyondFar = s.z >= kNearZ;
  s.x = SpawnCoordinate(r);
  s.y = SpawnCoordinate(r);
  s.z = static_cast<int16_t>(beyondFar ? r.Next(256) + 256 : r.Next(1256) + 14500);
  s.screenX = 160;
  s.screenY = 100;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < console::kPixelWidth && y >= 0 && y < console::kPixelHeight;
}

void Plot(uint8_t* pixels, int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) pixels[x + console::kPixelWidth * y] = colour;
}

// Drops the top two bits and extends the sign from bit 13, so 8191 stays and 8192 becomes -8192.
int16_t Keep14Bits(int16_t v) {
  return static_cast<int16_t>(Wrap16(static_cast<uint16_t>(v) << 2) >> 2);
}

void StepStar(Star& s, const FieldState& f, Random& r, uint8_t* pixels) {
  Plot(pixels, s.screenX, s.screenY, 0);
  // Speeds above 32767 wrap and move stars away: at 65280, a z of 1000 becomes 1256.
  s.z = Wrap16(s.z - f.speed);
  if (f.turnY) {
    // Both results are computed from the old pair before either is stored; storing one first would
    // skew the turn.
    int16_t z = Turned(s.z, s.x, f.cosY, f.sinY, -1), x = Turned(s.x, s.z, f.cosY, f.sinY, 1);
    s.x = x, s.z = z;
  }
  if (f.turnX) {
    int16_t z = Turned(s.z, s.y, f.cosX, f.sinX, -1), y = Turned(s.y, s.z, f.cosX, f.sinX, 1);
    s.y = y, s.z = z;
  }
  if (f.turnZ) {
    int16_t y = Turned(s.y, s.x, f.cosZ, f.sinZ, -1), x = Turned(s.x, s.y, f.cosZ, f.sinZ, 1);
    s.x = x, s.y = y;
  }
  if (s.z < kNearZ || s.z > kFarZ) Respawn(s, r);
  s.x = Keep14Bits(s.x);
  s.y = Keep14Bits(s.y);
  // After the depth check z is 256..15756, so d is 1..61 and never zero.
  int d = s.z >> 8;
  s.screenX = static_cast<int16_t>(s.x / d + 160);
  s.screenY = static_cast<int16_t>(s.y / d + 100);
  // The colour runs from 31 for the nearest stars down to 16 at z 15756.
  Plot(pixels, s.screenX, s.screenY, static_cast<uint8_t>(kDarkest - (s.z >> 10)));
}

// Scales 1 - q * q with no square root: a sine of 0 gives 32766, 640 gives 32753.
int16_t CosineOf(int16_t sine) {
  double q = sine / 32766.0;
  return static_cast<int16_t>(std::lround(32766.0 * (1.0 - q * q)));
}

void TurnSines(FieldState& f, int step) {
  if (f.turnX) f.sinX = Wrap16(f.sinX + step);
  if (f.turnY) f.sinY = Wrap16(f.sinY + step);
  if (f.turnZ) f.sinZ = Wrap16(f.sinZ + step);
  f.cosX = CosineOf(f.sinX);
  f.cosY = CosineOf(f.sinY);
  f.cosZ = CosineOf(f.sinZ);
}

int MsUntil(std::chrono::steady_clock::time_point end) {
  using namespace std::chrono;
  return static_cast<int>(duration_cast<milliseconds>(end - steady_clock::now()).count());
}

// Sleeps out the rest of the frame by the monotonic clock; gives the key that came early,
// kept for the frame's key check.
std::optional<keys::Code> WaitFrame(std::chrono::steady_clock::time_point end) {
  int left = MsUntil(end);
  if (left <= 0) return std::nullopt;
  std::optional<keys::Code> k = console::WaitKey(left);
  // An early key does not shorten the frame; the remaining time is still slept.
  if (k && (left = MsUntil(end)) > 0) console::Delay(left);
  return k;
}

}  // namespace

int Random::Next(int n) {
  seed = seed * 134775813u + 1u;
  // Takes the high half of the 64-bit product, which scales the seed to 0..n-1 without a division:
  // seed 1 steps to 134775814, and n = 100 then gives 3.
  return static_cast<int>((uint64_t{seed} * static_cast<uint32_t>(n)) >> 32);
}

void SpawnStars(Starfield& field) {
  for (Star& s : field.stars) {
    s.x = SpawnCoordinate(field.random);
    s.y = SpawnCoordinate(field.random);
    s.z = static_cast<int16_t>(field.random.Next(16000) + 256);
    s.screenX = 160;
    s.screenY = 100;
  }
}

void StepStars(Starfield& field, uint8_t* pixels) {
  for (Star& s : field.stars) StepStar(s, field.state, field.random, pixels);
}

void ApplyControl(FieldState& f, int r) {
  // lastKey is not cleared after use, so a steering key acts again on each later frame whose r is
  // 30, 60 or 90.
  switch (f.lastKey) {
    case '+':
      f.speed = static_cast<uint16_t>(f.speed > 65503 ? 65535 : f.speed + 32);
      break;
    case '-':
      f.speed = static_cast<uint16_t>(f.speed < 32 ? 0 : f.speed - 32);
      break;
    case ',':
      TurnSines(f, kSineStep);
      break;
    case '.':
      TurnSines(f, -kSineStep);
      break;
    default:
      break;
  }
  if (f.lastKey == 'x' || r == 30) f.turnX = !f.turnX;
  if (f.lastKey == 'y' || r == 60) f.turnY = !f.turnY;
  if (f.lastKey == 'z' || r == 90) f.turnZ = !f.turnZ;
}

bool ControlKey(uint8_t ch) {
  switch (ch) {
    // Zero is lastKey before any key was typed; without it the first random axis flip would end
    // the saver.
    case 0:
    case '+':
    case ',':
    case '-':
    case '.':
    case 'x':
    case 'y':
    case 'z':
      return true;
    default:
      return false;
  }
}

uint32_t FreshSeed() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void RunStarfield(FieldState& state, uint32_t seed) {
  int textMode = console::VideoMode();
  console::ClrScr();
  Starfield field;
  field.state = state;
  field.random.seed = seed;
  SpawnStars(field);
  console::SetVideoMode(console::kGraphicsMode);
  FieldState& f = field.state;
  f.turnX = f.turnY = false;
  f.turnZ = true;
  f.lastKey = 0;
  auto frameEnd = std::chrono::steady_clock::now();
  for (;;) {
    // A frame that came late (a slow terminal) moves the next one on rather than
    // drawing the missed ones without a pause.
    frameEnd = std::max(frameEnd, std::chrono::steady_clock::now() - kFrame) + kFrame;
    std::optional<keys::Code> k = WaitFrame(frameEnd);
    StepStars(field, console::PixelMemory());
    console::Flush();
    int r = field.random.Next(100);
    if (!k) k = console::PollKey();
    if (!k && r != 30 && r != 60 && r != 90) continue;
    if (k) {
      // An extended key has no character: it ends the saver like any key not its own.
      uint8_t ch = keys::CharOf(*k);
      if (ch == 0 || ch == 0xE0) break;
      f.lastKey = ch;
    }
    ApplyControl(f, r);
    if (!ControlKey(f.lastKey)) break;
  }
  state = f;
  console::SetVideoMode(3);
  if (textMode != 3) console::SetVideoMode(textMode);
}

}  // namespace saver
