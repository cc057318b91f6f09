// The victory screen on the real frame buffer: the grid of discs in random colours, one
// every millisecond of virtual time, then the winner's message in the last disc's colour,
// and the final key wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "MatchPictures.h"
#include "match/Victory.h"
#include "platform/Crt.h"
#include "platform/Platform.h"
#include "platform/Random.h"

namespace {

using namespace match_pictures;

using Victory = MatchTest;

constexpr std::uint32_t Seed = 20080611;
constexpr int Discs = 47 * 70;

struct ExpectedGrid {
  std::unique_ptr<platform::Surface> picture = FreshSurface();
  std::uint8_t lastColour = 0;
  std::uint32_t generatorAfter = 0;
};

// The grid as a generator in this state colours it, with `columns` discs to a row.
ExpectedGrid GridFrom(std::uint32_t seed, int columns = 70) {
  ExpectedGrid grid;
  platform::RandomGenerator generator;
  generator.Seed(seed);
  for (int row = 1; row <= 47; ++row) {
    for (int column = 1; column <= columns; ++column) {
      grid.lastColour = static_cast<std::uint8_t>(generator.Next(9) + 1);
      Circles(*grid.picture, -5 + 10 * column, 1 + 10 * row, 5, grid.lastColour);
    }
  }
  grid.generatorAfter = generator.State();
  return grid;
}

std::uint64_t PixelWrites(const platform::Surface& surface) {
  return surface.Frame().Version() + surface.Frame().ClippedWrites();
}

void SeedGenerator(std::uint32_t seed) {
  platform::InstalledPlatform().random.Seed(seed);
}

// The grid is complete on the screen when the pause of the first disc beyond the right
// edge (row 47, column 65) begins.
TEST_F(Victory, CoversTheScreenWithDiscsRowByRow) {
  SeedGenerator(Seed);
  Match.Winner = NoWinner;
  const std::uint64_t clippedBefore = GameSurface().Frame().ClippedWrites();
  const std::uint64_t writesBefore = PixelWrites(GameSurface());
  std::vector<std::uint8_t> grid;
  std::vector<std::uint64_t> writesAtPauses;
  game->console.SetClockObserver([&](std::uint64_t from, std::uint64_t to) {
    EXPECT_EQ(to - from, 1u) << "pause " << from;
    writesAtPauses.push_back(PixelWrites(GameSurface()) - writesBefore);
    if (from == 46 * 70 + 64) grid = PixelsOf(GameSurface(), WholeScreen);
  });
  game->Run([] { ShowVictory(); });
  ASSERT_TRUE(game->WaitingForKey());

  const ExpectedGrid expected = GridFrom(Seed);
  EXPECT_EQ(grid, PixelsOf(*expected.picture, WholeScreen));
  EXPECT_EQ(Now(), static_cast<std::uint64_t>(Discs));
  EXPECT_EQ(platform::InstalledPlatform().random.State(), expected.generatorAfter) << "not 3290 colour draws";
  // The six columns beyond the edge are drawn, and lost, all the same.
  const std::uint64_t clippedWithoutThem = GridFrom(Seed, 64).picture->Frame().ClippedWrites();
  EXPECT_GT(expected.picture->Frame().ClippedWrites(), clippedWithoutThem);
  EXPECT_EQ(GameSurface().Frame().ClippedWrites() - clippedBefore, expected.picture->Frame().ClippedWrites());
  // Each pause comes before its disc's five circles.
  ASSERT_EQ(writesAtPauses.size(), static_cast<std::size_t>(Discs));
  const std::uint64_t writesPerDisc = writesAtPauses[1];
  for (std::size_t disc = 0; disc < writesAtPauses.size(); ++disc) {
    ASSERT_EQ(writesAtPauses[disc], disc * writesPerDisc) << "before disc " << disc;
  }
  EXPECT_TRUE(AllOf(GameSurface(), WholeScreen, Black));
}

struct MessageCase {
  std::uint8_t winner;
  std::string_view message;  // at (230, 200)
  std::string_view number;   // at (275, 200)
};

TEST_F(Victory, NamesTheWinnerInTheLastDiscsColour) {
  constexpr MessageCase cases[] = {
      {1, "Gracz   wygral!!!!!!", "1"},
      {2, "Gracz   wygral!!!!!!", "2"},
      {3, "Komputer zwyciezca!!!!", ""},
      {0, "", ""},
      {4, "", ""},
  };
  for (const MessageCase& c : cases) {
    Start(harness::Script{}.Press(10000, {"Enter"}));
    SeedGenerator(Seed + c.winner);
    Match.Winner = c.winner;
    ASSERT_TRUE(game->Run([] { ShowVictory(); }));
    const ExpectedGrid grid = GridFrom(Seed + c.winner);
    auto expected = FreshSurface();
    Text(*expected, 230, 200, c.message, grid.lastColour);
    Text(*expected, 275, 200, c.number, grid.lastColour);
    EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen)) << "Winner " << int{c.winner};
    EXPECT_EQ(Match.Winner, NoWinner);
    EXPECT_EQ(Now(), 10000u);
    EXPECT_EQ(GameSurface().Color(), grid.lastColour);
  }
}

// Whatever the grid's last draw, the message shows in one of the disc colours 1 to 9.
TEST_F(Victory, MessageIsNeverBlackNorAboveNine) {
  std::set<std::uint8_t> coloursSeen;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Start();
    SeedGenerator(seed);
    Match.Winner = ComputerWon;
    game->Run([] { ShowVictory(); });
    std::set<std::uint8_t> colours;
    for (std::uint8_t pixel : PixelsOf(GameSurface(), WholeScreen)) {
      if (pixel != Black) colours.insert(pixel);
    }
    ASSERT_EQ(colours.size(), 1u) << "seed " << seed;
    EXPECT_GE(*colours.begin(), 1) << "seed " << seed;
    EXPECT_LE(*colours.begin(), 9) << "seed " << seed;
    coloursSeen.insert(*colours.begin());
  }
  EXPECT_GT(coloursSeen.size(), 3u);
}

// The grid reads no keys; the final wait takes the first code waiting.
TEST_F(Victory, KeyTypedDuringTheGridEndsTheWaitOnceTheMessageIsWritten) {
  Start(harness::Script{}.Press(1000, {"x"}));
  SeedGenerator(Seed);
  Match.Winner = RightPlayerWon;
  ASSERT_TRUE(game->Run([] { ShowVictory(); }));
  EXPECT_EQ(Now(), static_cast<std::uint64_t>(Discs));
  EXPECT_FALSE(platform::KeyPressed());
  auto expected = FreshSurface();
  const ExpectedGrid grid = GridFrom(Seed);
  Text(*expected, 230, 200, "Gracz   wygral!!!!!!", grid.lastColour);
  Text(*expected, 275, 200, "2", grid.lastColour);
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen));
}

// The key after the last point may have been an arrow: its second code ends the wait.
TEST_F(Victory, CodeLeftWaitingByTheCallerEndsTheWait) {
  Start(harness::Script{}.Key(0, {0, 80}));
  ASSERT_EQ(platform::ReadKey(), 0);
  Match.Winner = LeftPlayerWon;
  ASSERT_TRUE(game->Run([] { ShowVictory(); }));
  EXPECT_EQ(Now(), static_cast<std::uint64_t>(Discs));
  EXPECT_FALSE(platform::KeyPressed());
}

// An arrow at the final wait: its first code ends it, the second waits for the next reader.
TEST_F(Victory, ExtendedKeyAtTheFinalWaitLeavesItsSecondCode) {
  Start(harness::Script{}.Press(5000, {"Up"}));
  Match.Winner = ComputerWon;
  ASSERT_TRUE(game->Run([] { ShowVictory(); }));
  EXPECT_EQ(Now(), 5000u);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 72);
  EXPECT_FALSE(platform::KeyPressed());
}

}  // namespace
