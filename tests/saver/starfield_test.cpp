#include "saver/starfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/pixels.h"

namespace {

using saver::FieldState;
using saver::Starfield;

// Depth within the visible range and position within 14 bits after every step.
void ExpectInRange(const Starfield& field) {
  for (const saver::Star& s : field.stars) {
    EXPECT_GE(s.z, saver::kNearZ);
    EXPECT_LE(s.z, saver::kFarZ);
    for (int16_t v : {s.x, s.y}) {
      EXPECT_GE(v, -8192);
      EXPECT_LE(v, 8191);
    }
  }
}

// Without turning, each star keeps its direction from the centre and comes nearer: its
// point moves outward and brightens, and the picture holds one lit pixel per star on
// screen (the erase takes the old point away).
TEST(StarfieldFrames, StarsMoveOutwardAndBrighten) {
  Starfield field;
  field.random.seed = 12345;
  saver::SpawnStars(field);
  field.state.turnZ = false;
  std::vector<uint8_t> pixels(console::kPixelBytes, 0);
  saver::StepStars(field, pixels.data());
  std::vector<saver::Star> before(field.stars.begin(), field.stars.end());
  saver::StepStars(field, pixels.data());
  int outward = 0, compared = 0, shown = 0, lit = 0;
  for (int i = 0; i < saver::kStarCount; ++i) {
    const saver::Star &a = before[i], &b = field.stars[i];
    if (b.z > a.z) continue;  // respawned
    ++compared;
    double da = std::hypot(a.screenX - 160.0, a.screenY - 100.0);
    double db = std::hypot(b.screenX - 160.0, b.screenY - 100.0);
    if (db >= da) ++outward;
    if (b.screenX >= 0 && b.screenX < 320 && b.screenY >= 0 && b.screenY < 200) {
      ++shown;
      uint8_t colour = pixels[b.screenX + 320 * b.screenY];
      if (colour >= 16 && colour <= 31) ++lit;
    }
  }
  EXPECT_GT(compared, 900);
  EXPECT_EQ(outward, compared);
  // A later star's erase can take a point that an earlier star just drew on the same pixel.
  EXPECT_GT(lit, shown * 95 / 100);
  EXPECT_GT(shown, 100);
  ExpectInRange(field);
}

// Extreme state (sines at the edge of 16 bits, the largest speed) keeps every value in its
// range; the sanitizer build catches an overflow or a bad shift here.
TEST(StarfieldFrames, ExtremeTurnsStayInRange) {
  Starfield field;
  field.random.seed = 7;
  saver::SpawnStars(field);
  FieldState& f = field.state;
  f.turnX = f.turnY = f.turnZ = true;
  f.sinX = -32768, f.sinY = 32767, f.sinZ = -32768;
  f.cosX = 32767, f.cosY = -4, f.cosZ = 32767;
  f.speed = 65535;
  std::vector<uint8_t> pixels(console::kPixelBytes, 0);
  for (int frame = 0; frame < 50; ++frame) saver::StepStars(field, pixels.data());
  ExpectInRange(field);
}

TEST(StarfieldControl, KeysSteerTheField) {
  FieldState f;
  f.lastKey = 'x';
  saver::ApplyControl(f, 0);
  EXPECT_TRUE(f.turnX);  // x and z turn now
  EXPECT_TRUE(f.turnZ);
  f.lastKey = 'z';
  saver::ApplyControl(f, 0);
  EXPECT_FALSE(f.turnZ);
  f.lastKey = '+';
  saver::ApplyControl(f, 0);
  EXPECT_EQ(f.speed, 288);
  saver::ApplyControl(f, 60);  // a random frame repeats "+" and turns about y
  EXPECT_EQ(f.speed, 320);
  EXPECT_TRUE(f.turnY);
  f.lastKey = '-';
  f.speed = 20;
  saver::ApplyControl(f, 0);
  EXPECT_EQ(f.speed, 0);
  f.lastKey = '+';
  f.speed = 65530;
  saver::ApplyControl(f, 0);
  EXPECT_EQ(f.speed, 65535);
}

TEST(StarfieldControl, SineStepRecomputesEveryCosine) {
  FieldState f;  // only z turns at the start
  f.lastKey = '.';
  saver::ApplyControl(f, 0);
  EXPECT_EQ(f.sinZ, 620);
  EXPECT_EQ(f.cosZ, 32754);
  EXPECT_EQ(f.sinX, 640);
  EXPECT_EQ(f.cosX, 32753);
  EXPECT_EQ(f.cosY, 32753);
  f.lastKey = ',';
  saver::ApplyControl(f, 0);
  EXPECT_EQ(f.sinZ, 640);
}

TEST(StarfieldControl, OwnKeysOnly) {
  for (char c : std::string("+-,.xyz")) EXPECT_TRUE(saver::ControlKey(c)) << c;
  for (char c : std::string("XYZaq 1")) EXPECT_FALSE(saver::ControlKey(c)) << c;
}

struct EndingKey {
  keys::Code code;
  const char* name;
};

class StarfieldRun : public ::testing::TestWithParam<EndingKey> {};

// The saver steers with its keys, ends on any other, and leaves the text mode and the
// state of the field for its next run; it sleeps between frames. The seed is the test's
// own: a random turn of the x axis (one frame in a hundred) would undo the x key's.
TEST_P(StarfieldRun, EndsOnAKeyNotItsOwn) {
  console::HeadlessBackend screen;
  console::CellAt(1, 1)[0] = 'A';
  screen.PushKeys({0x0D2B /* + */, 0x2D78 /* x */, GetParam().code});
  FieldState state;
  saver::RunStarfield(state, 1);
  EXPECT_EQ(console::VideoMode(), 3);
  EXPECT_EQ(state.speed, 288);
  EXPECT_TRUE(state.turnX);
  ASSERT_FALSE(screen.Waits().empty());
  EXPECT_LE(screen.Waits().size(), 3u);  // one sleep a frame, none spinning
  for (int ms : screen.Waits()) EXPECT_GT(ms, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, StarfieldRun,
                         ::testing::Values(EndingKey{0x2D58, "UpperX"}, EndingKey{keys::kUp, "Up"},
                                           EndingKey{keys::kEsc, "Esc"},
                                           EndingKey{keys::kF1, "F1"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
