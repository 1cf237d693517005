// The starfield screen saver: 1000 stars fly towards the viewer on the 320x200 picture of
// graphics mode 13h and turn about the three axes. "+", "-", ",", ".", "x", "y" and "z"
// steer the field; any other key, extended keys included, ends it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/keys/keys.h"

namespace saver {

inline constexpr int kStarCount = 1000;
inline constexpr int16_t kNearZ = 256;
inline constexpr int16_t kFarZ = 15756;

struct Star {
  int16_t x = 0, y = 0;  // across and up, kept in -8192..8191
  int16_t z = kNearZ;    // depth while visible
  int16_t screenX = 160, screenY = 100;
};

// What persists from one run of the saver to the next (turn switches and lastKey are
// reset at each start).
struct FieldState {
  uint16_t speed = 256;
  int16_t sinX = 640, sinY = 640, sinZ = 640;
  int16_t cosX = 32754, cosY = 32754, cosZ = 32754;
  bool turnX = false, turnY = false, turnZ = true;
  uint8_t lastKey = 0;
};

// The generator of the field: random(n) gives 0..n-1.
struct Random {
  uint32_t seed = 0;
  int Next(int n);
};

struct Starfield {
  std::array<Star, kStarCount> stars;
  FieldState state;
  Random random;
};

void SpawnStars(Starfield& field);
// One frame's erase-and-plot of every star on a 320x200 picture.
void StepStars(Starfield& field, uint8_t* pixels);
// Applies lastKey and the frame's random number r to the field state.
void ApplyControl(FieldState& state, int r);
// Whether a key read into lastKey keeps the saver running.
bool ControlKey(uint8_t ch);

// Runs the saver until a key other than its own; returns in the video mode that was
// current before. The caller redraws its screen. The seed starts the stars and the field's
// random turns (FreshSeed for a new picture each time; a test gives its own to know them).
void RunStarfield(FieldState& state, uint32_t seed);
uint32_t FreshSeed();

}  // namespace saver
