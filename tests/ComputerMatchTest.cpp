// The match against the computer on the virtual console: its set-up, the reach of each
// level, when the computer's paddle may move and how, the person's keys, and the winners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MatchDriving.h"
#include "MatchPictures.h"
#include "match/ComputerMatch.h"
#include "shell/MenuState.h"

namespace {

using namespace match_driving;
using namespace match_pictures;

class ComputerServe : public testing::TestWithParam<ServeCase> {};

// Every rally starts with the ball on its way to the computer as far as LeftTurn goes,
// whichever way the serve sends it.
TEST_P(ComputerServe, NamesAndLeftTurnAtEveryRally) {
  const ServeCase& serve = GetParam();
  MatchDriver driver(MatchKind::Computer, serve.serve);
  auto game = driver.Run({}, [](harness::VirtualGame&) { Match.LeftTurn = 0; });
  ASSERT_TRUE(game->WaitingForKey());
  EXPECT_EQ(Match.LeftName, "Sztuczna inteligencja:)");
  EXPECT_EQ(Match.RightName, "Gracz 2");
  EXPECT_EQ(Match.LeftTurn, 1);
  EXPECT_EQ(Match.BallStepX, serve.stepX);
  EXPECT_EQ(Match.BallStepY, serve.stepY);
  EXPECT_EQ(Match.LeftScore + Match.RightScore, 0);
  EXPECT_EQ(Match.FrameDelay, 50);
  EXPECT_EQ(game->Pixel(66, 130), Magenta);
  EXPECT_EQ(game->Pixel(574, 180), Magenta);
}

INSTANTIATE_TEST_SUITE_P(Serves, ComputerServe, testing::ValuesIn(ServeCases), CaseName{});

struct ReachCase {
  const char* name;
  friend void PrintTo(const ReachCase& test, std::ostream* out) { *out << test.name; }
  std::int16_t reach;
  std::int16_t firstColumn;  // where the frame that first moves the computer's paddle takes the ball
};

const ReachCase ReachCases[] = {
    {"Level1", 150, 145},
    {"Level2", 170, 165},
    {"Level3", 230, 225},
};

class ComputerReach : public testing::TestWithParam<ReachCase> {};

// A ball served up toward the computer: well above the paddle's middle when it first
// comes left of the reach, so the paddle's first step is a move up.
TEST_P(ComputerReach, FirstStepInTheFrameThatTakesTheBallLeftOfTheReach) {
  const ReachCase& level = GetParam();
  MatchDriver driver(MatchKind::Computer, LeftUp, level.reach);
  const std::uint64_t serveTime = driver.ServeNow();
  driver.End(serveTime + 40 * 50);
  std::vector<FrameState> frames;
  driver.Record(frames);
  std::size_t first = 0;
  while (first < frames.size() && frames[first].left.Y1 == 130)
    ++first;
  ASSERT_LT(first, frames.size());
  EXPECT_EQ(frames[first].ballX, level.firstColumn);
  EXPECT_EQ(frames[first].left.Y1, 125);
  EXPECT_EQ(frames[first - 1].ballX, level.reach);  // still with the ball at the reach itself

  driver.End(frames[first].time + 1);
  auto game = driver.Run();
  EXPECT_TRUE(AllOf(game->surface, {66, 125, 73, 175}, Magenta));
  EXPECT_TRUE(AllOf(game->surface, {66, 176, 73, 180}, Black));
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerReach, testing::ValuesIn(ReachCases), CaseName{});

struct StillCase {
  const char* name;
  friend void PrintTo(const StillCase& test, std::ostream* out) { *out << test.name; }
  std::int16_t reach;
  Serve serve;
};

const StillCase StillCases[] = {
    {"Level1TowardPerson", 150, RightDown}, {"Level1TowardComputer", 150, LeftDown},
    {"Level2TowardPerson", 170, RightDown}, {"Level2TowardComputer", 170, LeftUp},
    {"Level3TowardPerson", 230, RightUp},   {"Level3TowardComputer", 230, LeftDown},
};

class ComputerStill : public testing::TestWithParam<StillCase> {};

// Between two frames' pauses the computer's paddle may change only when the ball was on its
// way to the computer and the frame between took it left of the reach: never while the ball
// is right of it, never between the computer's own hit and the person's return.
TEST_P(ComputerStill, MovesOnlyLeftOfTheReachAndOnItsTurn) {
  const StillCase& c = GetParam();
  const Player person(MatchKind::Computer, false, true, 3);
  MatchDriver driver(MatchKind::Computer, c.serve, c.reach);
  driver.ServeNow(&person);
  std::vector<FrameState> frames;
  driver.End(driver.WaitTime(&person) + 1);
  driver.Record(frames, &person);
  int moves = 0;
  int ownHits = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const bool mayMove = frames[i - 1].leftTurn == 1 && frames[i].ballX < c.reach;
    const int step = frames[i].left.Y1 - frames[i - 1].left.Y1;
    if (!mayMove) {
      EXPECT_EQ(step, 0) << "at column " << frames[i].ballX;
    }
    EXPECT_LE(std::abs(step), 5);
    moves += step != 0;
    ownHits += frames[i].ballX == 80 && frames[i].stepX > 0;
  }
  EXPECT_GT(moves, 0);
  EXPECT_GT(ownHits, 0);
}

INSTANTIATE_TEST_SUITE_P(Rallies, ComputerStill, testing::ValuesIn(StillCases), CaseName{});

// A burst of the person's keys while the computer chases the ball: the person's paddle
// moves at once, the computer's follows the same path as without the keys.
TEST(ComputerMatch, NoComputerStepInKeyPasses) {
  MatchDriver plain(MatchKind::Computer, LeftUp, 230);
  const std::uint64_t serveTime = plain.ServeNow();
  plain.End(serveTime + 40 * 50);
  std::vector<FrameState> without;
  plain.Record(without);
  std::size_t burst = 0;
  while (burst < without.size() && without[burst].ballX != 200)
    ++burst;
  ASSERT_LT(burst, without.size());

  MatchDriver driver(MatchKind::Computer, LeftUp, 230);
  driver.ServeNow();
  driver.Press(without[burst].time + 1, {"H", "H", "H", "H", "H", "H", "H", "H", "H", "H", "H", "H"});
  driver.End(serveTime + 40 * 50);
  std::vector<FrameState> with;
  driver.Record(with);
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].left.Y1, without[i].left.Y1) << "frame " << i;
    EXPECT_EQ(with[i].right.Y1, i <= burst ? 130 : 70) << "frame " << i;
  }
}

struct KeyCase {
  const char* name;
  friend void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }
  Serve serve;
  std::vector<std::string_view> keys;
  std::int16_t rightY1;
};

const KeyCase KeyCases[] = {
    {"UpTowardPerson", RightUp, {"Up"}, 125},
    {"UpTowardComputer", LeftUp, {"Up"}, 125},
    {"DownTowardPerson", RightDown, {"Down"}, 135},
    {"DownTowardComputer", LeftDown, {"Down"}, 135},
    {"CapitalHAndP", LeftUp, {"H", "H", "P"}, 125},
    {"LettersDoNothing", LeftUp, {"w", "s", "W", "S", "x"}, 130},
};

class ComputerMatchKeys : public testing::TestWithParam<KeyCase> {};

// The keys come while the ball is still right of every reach: the computer stands still.
TEST_P(ComputerMatchKeys, OnlyThePersonsPaddleAnswersWhicheverWayTheBallTravels) {
  const KeyCase& c = GetParam();
  MatchDriver driver(MatchKind::Computer, c.serve, 230);
  const std::uint64_t serveTime = driver.ServeNow();
  for (std::string_view key : c.keys)
    driver.Press(serveTime + 1, {key});
  driver.Key(serveTime + 1, {0, platform::SmallLetterW}).Key(serveTime + 1, {0, platform::SmallLetterS});
  driver.End(serveTime + 61);
  auto game = driver.Run();
  EXPECT_EQ(Match.LeftPaddle.Y1, 130);
  EXPECT_EQ(Match.RightPaddle.Y1, c.rightY1);
  EXPECT_TRUE(AllOf(game->surface, {66, 130, 73, 180}, Magenta));
  EXPECT_TRUE(AllOf(game->surface, {567, c.rightY1, 574, c.rightY1 + 50}, Magenta));
}

INSTANTIATE_TEST_SUITE_P(Keys, ComputerMatchKeys, testing::ValuesIn(KeyCases), CaseName{});

// StepComputerPaddle by itself, on a paddle with one pixel of its middle row cut black: a
// step that draws the paddle mends the cut, one that does nothing leaves it.
struct StepCase {
  const char* name;
  friend void PrintTo(const StepCase& test, std::ostream* out) { *out << test.name; }
  std::int16_t y1;
  std::uint8_t stop;
  int ballFromMiddle;  // BallY - (Y1 + 25)
  std::int16_t ballX;
  std::uint8_t leftTurn;
  std::int16_t y1After;
  std::uint8_t stopAfter;
  bool drawn;
};

const StepCase StepCases[] = {
    {"WellAboveMovesUp", 130, PaddleFree, -10, 145, 1, 125, PaddleFree, true},
    {"FiveAboveUpAndBack", 130, PaddleFree, -5, 145, 1, 130, PaddleFree, true},
    {"AtMiddleUpAndBack", 130, PaddleFree, 0, 145, 1, 130, PaddleFree, true},
    {"BelowMovesDown", 130, PaddleFree, 5, 145, 1, 135, PaddleFree, true},
    {"BallAtTheReach", 130, PaddleFree, -40, 150, 1, 130, PaddleFree, false},
    {"NotItsTurn", 130, PaddleFree, -40, 100, 0, 130, PaddleFree, false},
    {"TopStopAbove", 55, AtTopStop, -5, 100, 1, 55, AtTopStop, false},
    {"TopStopAtMiddle", 55, AtTopStop, 0, 100, 1, 60, PaddleFree, true},
    {"BelowTopUpToStopAndBack", 60, PaddleFree, -5, 100, 1, 60, PaddleFree, true},
    {"BottomStopBelow", 225, AtBottomStop, 5, 100, 1, 225, AtBottomStop, false},
    {"BottomStopAtMiddleUpAndBack", 225, AtBottomStop, 0, 100, 1, 225, AtBottomStop, true},
    {"BottomStopWellAbove", 225, AtBottomStop, -10, 100, 1, 220, PaddleFree, true},
};

class ComputerStep : public MatchTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ComputerStep, MovesUpThenDownWithThePaddleAsTheUpStepLeftIt) {
  const StepCase& c = GetParam();
  SetUpRally();
  Match.ComputerReach = 150;
  Match.LeftPaddle = {66, c.y1, 73, static_cast<std::int16_t>(c.y1 + 50)};
  Match.LeftPaddleStop = c.stop;
  Match.BallX = c.ballX;
  Match.BallY = static_cast<std::int16_t>(c.y1 + 25 + c.ballFromMiddle);
  Match.LeftTurn = c.leftTurn;
  platform::SetFillStyle(platform::SolidFill, Magenta);
  platform::Bar(66, c.y1, 73, static_cast<std::int16_t>(c.y1 + 50));
  platform::PutPixel(69, static_cast<std::int16_t>(c.y1 + 25), Black);

  StepComputerPaddle();

  EXPECT_EQ(Match.LeftPaddle.Y1, c.y1After);
  EXPECT_EQ(Match.LeftPaddle.Y2, c.y1After + 50);
  EXPECT_EQ(Match.LeftPaddleStop, c.stopAfter);
  EXPECT_EQ(Pixel(69, c.y1 + 25), c.drawn ? Magenta : Black);
  // The paddle stands whole at its new rows; what it left is black.
  for (int y = std::min<int>(c.y1, c.y1After); y <= std::max<int>(c.y1, c.y1After) + 50; ++y) {
    if (y == c.y1 + 25 && !c.drawn) continue;
    const bool inBar = y >= c.y1After && y <= c.y1After + 50;
    EXPECT_TRUE(AllOf(GameSurface(), {66, y, 73, y}, inBar ? Magenta : Black)) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ComputerStep, testing::ValuesIn(StepCases), CaseName{});

// A person who strikes every ball at the first level: the computer misses, and its paddle
// still takes its step after the frame that scores (the ball from 70 to 65).
TEST(ComputerMatch, TheComputerStepsInTheFrameItMisses) {
  const Player person(MatchKind::Computer, false, true, 100);
  MatchDriver driver(MatchKind::Computer, RightUp, 150);
  driver.ServeNow(&person);
  std::vector<FrameState> frames;
  driver.End(driver.WaitTime(&person) + 1);
  auto game = driver.Record(frames, &person);
  ASSERT_FALSE(frames.empty());
  const FrameState& scoring = frames.back();
  ASSERT_EQ(scoring.ballX, 70);
  EXPECT_EQ(Match.RightScore, 1);
  EXPECT_EQ(Match.BallX, 65);
  EXPECT_NE(Match.LeftPaddle.Y1, scoring.left.Y1);
  EXPECT_TRUE(AllOf(game->surface, {66, Match.LeftPaddle.Y1 + 6, 73, Match.LeftPaddle.Y2}, Magenta));
}

// Whole matches from the match's start, Space and Enter after every point: at the third
// level a person who never moves loses; at the first, one who strikes every ball wins.
TEST(ComputerMatch, WinnersMessages) {
  struct Case {
    std::int16_t reach;
    int personHits;
    std::uint8_t winner;
    const char* message;
  };
  for (const Case& c :
       {Case{230, 0, 3, "Komputer zwyciezca!!!!"}, Case{150, 1000, 2, "Gracz   wygral!!!!!!"}}) {
    const Player person(MatchKind::Computer, false, true, c.personHits);
    MatchDriver driver(MatchKind::Computer, RightUp, c.reach);
    driver.ServeNow(&person);
    for (int rally = 1; rally < 9; ++rally) {
      driver.Run([](const FrameState&, platform::Console&) {});
      if (Match.LeftScore == 5 || Match.RightScore == 5) break;
      driver.NextRally(rally % 2 ? LeftDown : RightUp, "Space", &person);
    }
    const std::uint64_t lastPoint = driver.WaitTime(&person);
    driver.Press(lastPoint + 300, {"Space"});
    const std::uint64_t victoryWait = driver.WaitTime(&person);
    std::vector<FrameState> frames;
    auto game = driver.Record(frames, &person);
    EXPECT_EQ(c.winner == 3 ? Match.LeftScore : Match.RightScore, 5);
    std::uint8_t colour = 0;
    for (std::uint8_t pixel : PixelsOf(game->surface, {230, 195, 420, 230}))
      colour = pixel ? pixel : colour;
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 9);
    auto expected = FreshSurface();
    Text(*expected, 230, 200, c.message, colour);
    if (c.winner == 2) Text(*expected, 275, 200, "2", colour);
    EXPECT_TRUE(SameRegion(game->surface, *expected, WholeScreen)) << c.message;

    driver.Press(victoryWait + 300, {"Space"});
    driver.Record(frames, &person);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.HandedBackKey(), 'Z');
    EXPECT_EQ(Match.Winner, NoWinner);
  }
}

class ComputerMatchScript : public testing::TestWithParam<const char*> {};

// With a person who never moves, the computer wins at every level.
TEST_P(ComputerMatchScript, WholeMatchPlaysToTheTitleScreen) {
  const ScriptPlay play = PlayScriptFile(GetParam());
  EXPECT_EQ(play.result.reason, runner::StopReason::WaitingForKey);
  EXPECT_EQ(play.result.exitCode, 0);
  EXPECT_EQ(Match.LeftScore, 5);
  EXPECT_EQ(Match.RallyState, MatchOver);
  EXPECT_EQ(Match.Winner, NoWinner);
  EXPECT_EQ(Menu.MenuKey, SpentMenuKey);
  const platform::FrameBuffer& screen = play.surface->Frame();
  EXPECT_EQ(screen.At(272, 52), Cyan);   // the "MENU" box
  EXPECT_EQ(screen.At(262, 152), Cyan);  // "2 Graczy"
  EXPECT_EQ(screen.At(258, 148), Red);
  EXPECT_EQ(screen.At(52, 72), White);    // the left credit panel
  EXPECT_EQ(screen.At(45, 35), Black);    // no court
  EXPECT_EQ(screen.At(392, 202), Black);  // no level menu
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerMatchScript,
                         testing::Values("computer-match-level1.script", "computer-match-level2.script",
                                         "computer-match-level3.script"),
                         [](const testing::TestParamInfo<const char*>& script) {
                           // "computer-match-level1.script" is named "level1"
                           const std::string file = script.param;
                           const std::string last = file.substr(file.rfind('-') + 1);
                           return last.substr(0, last.find('.'));
                         });

}  // namespace
