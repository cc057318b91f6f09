// The match backdrop on the real frame buffer: 800 stars from a generator seeded from the
// clock, one every 3 ms of virtual time.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "MatchPictures.h"
#include "match/StarField.h"
#include "platform/Crt.h"
#include "platform/Random.h"

namespace {

using namespace match_pictures;

using StarField = MatchTest;

constexpr std::uint32_t Noon = 12u * 3600u * 1000u;

// Every pixel write, drawn on the screen or dropped beyond its edge.
std::uint64_t PixelWrites(const platform::Surface& surface) {
  return surface.Frame().Version() + surface.Frame().ClippedWrites();
}

struct ExpectedField {
  std::unique_ptr<platform::Surface> picture = FreshSurface();
  int belowTheScreen = 0;
};

// The field as the generator seeded with this time of day scatters it: x, y, colour.
ExpectedField FieldSeededWith(std::uint32_t timeOfDay) {
  ExpectedField field;
  platform::RandomGenerator generator;
  generator.Seed(timeOfDay);
  for (int pass = 0; pass < 800; ++pass) {
    const int x = generator.Next(640);
    const int y = generator.Next(500);
    const std::uint16_t colour = generator.Next(14);
    field.picture->PutPixel(x, y, colour);
    if (y >= 480) ++field.belowTheScreen;
  }
  return field;
}

struct SeedCase {
  unsigned hours;
  unsigned minutes;
  unsigned seconds;
  std::uint16_t delayBefore;  // virtual time that passes before the field is drawn
};

// Seeded from the clock when the field starts, whatever the generator held before.
TEST_F(StarField, ScattersEightHundredStarsFromTheClock) {
  constexpr SeedCase cases[] = {{12, 0, 0, 0}, {12, 0, 0, 1234}, {0, 0, 0, 0}, {23, 59, 58, 999}};
  for (const SeedCase& c : cases) {
    Start(harness::Script{}.Clock(c.hours, c.minutes, c.seconds));
    platform::Delay(c.delayBefore);
    for (int i = 0; i < 3; ++i)
      platform::Random(100);
    const std::uint64_t writesBefore = PixelWrites(GameSurface());
    const std::uint64_t clippedBefore = GameSurface().Frame().ClippedWrites();
    DrawStarField();
    const ExpectedField expected =
        FieldSeededWith(((c.hours * 60u + c.minutes) * 60u + c.seconds) * 1000u + c.delayBefore);
    EXPECT_TRUE(SameRegion(GameSurface(), *expected.picture, WholeScreen)) << c.hours << ":" << c.minutes;
    EXPECT_EQ(PixelWrites(GameSurface()) - writesBefore, 800u);
    ASSERT_GT(expected.belowTheScreen, 0);
    EXPECT_EQ(GameSurface().Frame().ClippedWrites() - clippedBefore,
              static_cast<std::uint64_t>(expected.belowTheScreen));
    EXPECT_EQ(Now(), c.delayBefore + 2400u);
  }
}

// Each star is drawn, then its 3 ms pause follows.
TEST_F(StarField, PausesThreeMillisecondsAfterEachStar) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pauses;
  const std::uint64_t writesBefore = PixelWrites(GameSurface());
  game->console.SetClockObserver([&](std::uint64_t from, std::uint64_t to) {
    pauses.emplace_back(to - from, PixelWrites(GameSurface()) - writesBefore);
  });
  DrawStarField();
  ASSERT_EQ(pauses.size(), 800u);
  for (std::size_t pass = 0; pass < pauses.size(); ++pass) {
    ASSERT_EQ(pauses[pass].first, 3u) << "pause " << pass;
    ASSERT_EQ(pauses[pass].second, pass + 1) << "stars drawn before pause " << pass;
  }
}

TEST_F(StarField, EachMatchGetsAFieldOfItsOwn) {
  DrawStarField();
  const std::vector<std::uint8_t> first = PixelsOf(GameSurface(), WholeScreen);
  platform::ClearDevice();
  DrawStarField();
  const std::vector<std::uint8_t> second = PixelsOf(GameSurface(), WholeScreen);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i)
    differing += first[i] != second[i];
  EXPECT_GT(differing, 500u);
  EXPECT_TRUE(SameRegion(GameSurface(), *FieldSeededWith(Noon + 2400).picture, WholeScreen));
}

// Nothing reads the keyboard meanwhile: the keys wait for the match.
TEST_F(StarField, KeysTypedMeanwhileStayWaiting) {
  Start(harness::Script{}.Press(100, {"x"}).Press(2000, {"Up"}));
  DrawStarField();
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 72);
  EXPECT_EQ(Now(), 2400u);
}

}  // namespace
