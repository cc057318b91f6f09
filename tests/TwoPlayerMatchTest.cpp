// The two-player match on the virtual console, from its start: the rally set-up and serve,
// the wait for Enter, the turn-gated keys, the keys between rallies, the point marks on a
// court repainted clean, the hit count over rallies, and the way back to the title screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MatchDriving.h"
#include "MatchPictures.h"
#include "match/TwoPlayerMatch.h"
#include "platform/Platform.h"
#include "shell/MenuState.h"

namespace {

using namespace match_driving;
using namespace match_pictures;

constexpr Region Court{39, 29, 601, 301};
constexpr Region Field{65, 55, 575, 275};

// The court, drawn from its coordinates, with both paddles' bars (8 columns by 51 rows) at
// the given rows.
std::unique_ptr<platform::Surface> CourtWithPaddles(const std::string& left, const std::string& right,
                                                    int leftY1 = 130, int rightY1 = 130) {
  auto surface = FreshSurface();
  DrawExpectedCourt(*surface, left, right);
  FilledBar(*surface, {66, leftY1, 73, leftY1 + 50}, Magenta);
  FilledBar(*surface, {567, rightY1, 574, rightY1 + 50}, Magenta);
  return surface;
}

int CountOf(const platform::Surface& surface, Region r, std::uint8_t colour) {
  int count = 0;
  for (std::uint8_t pixel : PixelsOf(surface, r))
    count += pixel == colour;
  return count;
}

class TwoPlayerServe : public testing::TestWithParam<ServeCase> {};

TEST_P(TwoPlayerServe, MatchStartAndRallySetUpWaitForEnter) {
  const ServeCase& serve = GetParam();
  MatchDriver driver(MatchKind::TwoPlayer, serve.serve);
  // The ball served toward a side gives that side its turn.
  const std::uint8_t leftTurn = serve.serve.towardLeft ? 1 : 0;
  const std::uint8_t otherTurn = 1 - leftTurn;
  // Whatever a match left behind: the set-up must put every value back itself.
  auto game = driver.Run({}, [otherTurn](harness::VirtualGame&) {
    Match.LeftScore = 3;
    Match.RightScore = 4;
    Match.HitCount = 7;
    Match.LeftTurn = otherTurn;
    Match.RallyState = PointScored;
    Match.BallX = 575;
    Match.BallY = 65;
    Match.LeftPaddle = {66, 55, 73, 105};
    Match.RightPaddle = {567, 225, 574, 275};
    Match.LeftPaddleStop = AtTopStop;
    Match.RightPaddleStop = AtBottomStop;
    Match.FrameDelay = 5;
    Match.CourtTop = 0;
    Match.CourtBottom = 0;
  });
  ASSERT_TRUE(game->WaitingForKey());
  EXPECT_EQ(Match.LeftName, "Gracz 1");
  EXPECT_EQ(Match.RightName, "Gracz 2");
  EXPECT_EQ(Match.LeftScore, 0);
  EXPECT_EQ(Match.RightScore, 0);
  EXPECT_EQ(Match.HitCount, 0);
  EXPECT_EQ(Match.RallyState, RallyRunning);
  EXPECT_EQ(Match.BallX, 320);
  EXPECT_EQ(Match.BallY, 160);
  EXPECT_EQ(Match.BallStepX, serve.stepX);
  EXPECT_EQ(Match.BallStepY, serve.stepY);
  EXPECT_EQ(Match.LeftTurn, leftTurn);
  EXPECT_EQ(Match.FrameDelay, 50);
  EXPECT_EQ(Match.LeftPaddleStop, PaddleFree);
  EXPECT_EQ(Match.RightPaddleStop, PaddleFree);
  EXPECT_EQ(Match.LeftPaddle.X1, 66);
  EXPECT_EQ(Match.LeftPaddle.Y1, 130);
  EXPECT_EQ(Match.LeftPaddle.X2, 73);
  EXPECT_EQ(Match.LeftPaddle.Y2, 180);
  EXPECT_EQ(Match.RightPaddle.X1, 567);
  EXPECT_EQ(Match.RightPaddle.Y1, 130);
  EXPECT_EQ(Match.RightPaddle.X2, 574);
  EXPECT_EQ(Match.RightPaddle.Y2, 180);
  EXPECT_EQ(Match.CourtTop, 60);
  EXPECT_EQ(Match.CourtBottom, 270);
  // The court with both paddles and no ball; the stars around it.
  auto expected = CourtWithPaddles("Gracz 1", "Gracz 2");
  EXPECT_TRUE(SameRegion(game->surface, *expected, Court));
  EXPECT_GT(CountOf(game->surface, {0, 380, 639, 479}, Black), 0);
  EXPECT_LT(CountOf(game->surface, {0, 380, 639, 479}, Black), 640 * 100);
}

INSTANTIATE_TEST_SUITE_P(Serves, TwoPlayerServe, testing::ValuesIn(ServeCases), CaseName{});

TEST(TwoPlayerMatch, WaitForEnterDropsEveryOtherKey) {
  MatchDriver driver(MatchKind::TwoPlayer, LeftUp);
  const std::uint64_t serveTime = driver.WaitTime();
  driver.Press(serveTime, {"w", "w", "Space", "Esc", "Up", "s"});
  {
    auto game = driver.Run();
    ASSERT_TRUE(game->WaitingForKey());
    EXPECT_EQ(game->stopped->time, serveTime);
    EXPECT_EQ(Match.LeftPaddle.Y1, 130);
    EXPECT_EQ(Match.BallX, 320);
    EXPECT_EQ(CountOf(game->surface, Field, LightBlue), 0);
  }
  driver.Press(serveTime + 1000, {"Enter"}).End(serveTime + 1000 + 10 * 50 + 25);
  auto game = driver.Run();
  EXPECT_EQ(Match.BallX, 320 - 5 * 10);  // ten frames after Enter
  EXPECT_EQ(Match.LeftPaddle.Y1, 130);   // the w typed before Enter did not act
  EXPECT_GT(CountOf(game->surface, Field, LightBlue), 0);
}

TEST(TwoPlayerMatch, KeysTypedDuringTheStarFieldAreTakenByTheWaitForEnter) {
  MatchDriver probe(MatchKind::TwoPlayer, RightUp);
  const std::uint64_t serveTime = probe.WaitTime();
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.Press(100, {"Up", "Enter", "Up"}).End(serveTime + 75);
  auto game = driver.Run();
  EXPECT_EQ(Match.BallX, 325);           // the rally began without waiting
  EXPECT_EQ(Match.RightPaddle.Y1, 125);  // the Up after Enter is the rally's first key pass
}

struct TurnCase {
  const char* name;
  friend void PrintTo(const TurnCase& test, std::ostream* out) { *out << test.name; }
  Serve serve;
  std::vector<int> codes;  // typed after the Enter that serves; 0 and a code are one key
  std::int16_t leftY1;
  std::int16_t rightY1;
};

const TurnCase TurnCases[] = {
    {"LeftUpMovesTowardLeft", LeftUp, {'w'}, 125, 130},
    {"LeftDownMovesTowardLeft", LeftUp, {'s'}, 135, 130},
    {"ArrowsDoNothingTowardLeft",
     LeftUp,
     {0, platform::ScanCodeUp, 0, platform::ScanCodeDown, 'H', 'P'},
     130,
     130},
    {"CapitalsDoNothing", LeftUp, {'W', 'S'}, 130, 130},
    {"ExtendedSecondCodeActsAsW", LeftUp, {0, platform::SmallLetterW}, 125, 130},
    {"WToTopStop", LeftUp, std::vector<int>(20, 'w'), 55, 130},
    {"SToBottomStop", LeftUp, std::vector<int>(25, 's'), 225, 130},
    {"UpMovesTowardRight", RightUp, {0, platform::ScanCodeUp}, 130, 125},
    {"DownMovesTowardRight", RightDown, {0, platform::ScanCodeDown}, 130, 135},
    {"CapitalHAndP", RightUp, {'H', 'H', 'P'}, 130, 125},
    {"LettersDoNothingTowardRight", RightUp, {'w', 's', 0, platform::SmallLetterS}, 130, 130},
    {"UpToTopStop", RightUp, std::vector<int>(20, 'H'), 130, 55},
};

class TwoPlayerTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(TwoPlayerTurn, OnlyTheSideTheBallTravelsTowardMoves) {
  const TurnCase& turn = GetParam();
  MatchDriver driver(MatchKind::TwoPlayer, turn.serve);
  const std::uint64_t serveTime = driver.ServeNow();
  // Ten keystrokes a frame at most, well within the keyboard buffer.
  std::uint64_t time = serveTime + 1;
  for (std::size_t i = 0, typed = 0; i < turn.codes.size(); ++i, ++typed) {
    if (typed == 10) {
      time += 50;
      typed = 0;
    }
    if (turn.codes[i] == 0) {
      driver.Key(time, {0, turn.codes[++i]});
    } else {
      driver.Key(time, {turn.codes[i]});
    }
  }
  driver.End(time + 60);  // in the pause of the frame after the keys have been taken
  auto game = driver.Run();
  EXPECT_EQ(Match.LeftPaddle.Y1, turn.leftY1);
  EXPECT_EQ(Match.RightPaddle.Y1, turn.rightY1);
  auto expected = CourtWithPaddles("Gracz 1", "Gracz 2", turn.leftY1, turn.rightY1);
  EXPECT_TRUE(SameRegion(game->surface, *expected, {39, 29, 200, 301}));
  EXPECT_TRUE(SameRegion(game->surface, *expected, {440, 29, 601, 301}));
}

INSTANTIATE_TEST_SUITE_P(Keys, TwoPlayerTurn, testing::ValuesIn(TurnCases), CaseName{});

// The right paddle strikes a ball served down toward it (row 140 at column 560); from then
// on the left player may move and the right one may not.
TEST(TwoPlayerMatch, TheTurnPassesWithTheHit) {
  MatchDriver driver(MatchKind::TwoPlayer, RightDown);
  const std::uint64_t serveTime = driver.ServeNow();
  driver.Press(serveTime + 1000, {"w", "Up"});
  driver.Press(serveTime + 3000, {"w", "Up", "Down"});
  driver.End(serveTime + 3100);
  std::vector<FrameState> frames;
  auto game = driver.Record(frames);
  ASSERT_GE(frames.size(), 50u);
  EXPECT_EQ(frames[48].ballX, 560);
  EXPECT_EQ(frames[48].stepX, -5);  // struck
  EXPECT_EQ(frames[48].leftTurn, 1);
  EXPECT_EQ(frames[48].right.Y1, 125);  // the Up at 1000 ms acted, the w did not
  EXPECT_EQ(frames[48].left.Y1, 130);
  EXPECT_EQ(Match.RightPaddle.Y1, 125);  // after the hit the arrows do nothing
  EXPECT_EQ(Match.LeftPaddle.Y1, 125);   // and w acts
}

// A ball served up toward the right is missed at row 200: the left side scores.
TEST(TwoPlayerMatch, BetweenRalliesAnyKeyAndThenEnter) {
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.ServeNow();
  const std::uint64_t point = driver.WaitTime();
  {
    auto game = driver.Run();
    EXPECT_EQ(Match.LeftScore, 1);
    EXPECT_EQ(Match.RallyState, PointScored);
    EXPECT_EQ(Match.BallX, 575);  // the ball's last drawing, beyond the right paddle
  }
  // Enter after the point is the key that goes on; the new rally then waits for its own.
  driver.Press(point + 300, {"Enter"});
  {
    auto game = driver.Run();
    ASSERT_TRUE(game->WaitingForKey());
    EXPECT_EQ(game->stopped->time, point + 300);
    EXPECT_EQ(Match.RallyState, RallyRunning);
    EXPECT_EQ(Match.BallX, 320);
    EXPECT_EQ(CountOf(game->surface, Field, LightBlue), 0);
  }
  driver.Press(point + 600, {"x", "w", "H", "Esc"});
  {
    auto game = driver.Run();
    ASSERT_TRUE(game->WaitingForKey());
    EXPECT_EQ(game->stopped->time, point + 600);
    EXPECT_EQ(Match.BallX, 320);
  }
  driver.Press(point + 900, {"Enter"}).End(point + 900 + 75);
  auto game = driver.Run();
  EXPECT_EQ(Match.BallX, 320 + Match.BallStepX);
  EXPECT_EQ(Match.LeftPaddle.Y1, 130);
  EXPECT_EQ(Match.RightPaddle.Y1, 130);
  EXPECT_EQ(Match.LeftScore, 1);
}

TEST(TwoPlayerMatch, AKeyWaitingAtThePointIsTakenAtOnce) {
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.ServeNow();
  const std::uint64_t point = driver.WaitTime();
  driver.Press(point - 30, {"Space"});  // in the pause of the frame that scores
  auto game = driver.Run();
  ASSERT_TRUE(game->WaitingForKey());
  EXPECT_EQ(game->stopped->time, point);
  EXPECT_EQ(Match.RallyState, RallyRunning);  // the next rally is set up and waits for Enter
  EXPECT_EQ(Match.LeftScore, 1);
  const Serve next = ServeSeededAt(driver.ClockAtStart() + static_cast<std::uint32_t>(point));
  EXPECT_EQ(Match.BallStepX, next.towardLeft ? -5 : 5);
  EXPECT_EQ(Match.BallStepY, next.downwards ? -5 : 5);
}

TEST(TwoPlayerMatch, EscapeDuringARallyDoesNothing) {
  MatchDriver plain(MatchKind::TwoPlayer, RightUp);
  const std::uint64_t serveTime = plain.ServeNow();
  const std::uint64_t point = plain.WaitTime();
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.ServeNow();
  driver.Press(serveTime + 1000, {"Esc"}).Press(serveTime + 2000, {"Esc", "Esc"});
  auto game = driver.Run();
  ASSERT_TRUE(game->WaitingForKey());
  EXPECT_EQ(game->stopped->time, point);
  EXPECT_EQ(Match.RallyState, PointScored);
  EXPECT_EQ(Match.LeftScore, 1);
  EXPECT_EQ(game->Pixel(45, 35), Blue);  // still the court, no victory screen
}

TEST(TwoPlayerMatch, EscapeAfterAPointShowsTheVictoryScreenWithoutText) {
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.ServeNow();
  const std::uint64_t point = driver.WaitTime();
  driver.Press(point + 300, {"Esc"});
  const std::uint64_t victoryWait = driver.WaitTime();
  {
    auto game = driver.Run();
    ASSERT_TRUE(game->WaitingForKey());
    EXPECT_TRUE(AllOf(game->surface, WholeScreen, Black));
    EXPECT_EQ(Match.Winner, NoWinner);
    EXPECT_EQ(Match.LeftScore, 1);
  }
  driver.Press(victoryWait + 300, {"Space"});
  auto game = driver.Run([](const FrameState&, platform::Console&) {});
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(Match.RallyState, MatchOver);
  EXPECT_EQ(driver.HandedBackKey(), 'Z');
  EXPECT_TRUE(AllOf(game->surface, WholeScreen, Black));
}

// Points for the left, the right and the left again: the marks pile up under the court,
// while every rally begins on a court painted afresh, and the stars stay.
TEST(TwoPlayerMatch, PointMarksAccumulateWhileTheCourtIsRepaintedClean) {
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  auto first = driver.Run();
  driver.ServeNow();
  driver.NextRally(LeftUp);
  driver.NextRally(RightUp);
  driver.Press(driver.WaitTime() + 300, {"Space"});
  auto game = driver.Run();
  ASSERT_TRUE(game->WaitingForKey());
  EXPECT_EQ(Match.RallyState, RallyRunning);
  EXPECT_EQ(Match.LeftScore, 2);
  EXPECT_EQ(Match.RightScore, 1);

  auto expected = CourtWithPaddles("Gracz 1", "Gracz 2");
  EXPECT_TRUE(SameRegion(game->surface, *expected, Court));
  // The scoreboard row as in the first rally, with the three marks added.
  platform::Surface marked = first->surface;
  Circles(marked, 57, 330, 7, White);
  Circles(marked, 74, 330, 7, White);
  Circles(marked, 583, 330, 7, Red);
  EXPECT_TRUE(SameRegion(game->surface, marked, {0, 302, 639, 379}));
  // Nothing else changed since the first rally's set-up: above, beside and below the court.
  EXPECT_TRUE(SameRegion(game->surface, first->surface, {0, 0, 639, 28}));
  EXPECT_TRUE(SameRegion(game->surface, first->surface, {0, 0, 38, 479}));
  EXPECT_TRUE(SameRegion(game->surface, first->surface, {602, 0, 639, 479}));
  EXPECT_TRUE(SameRegion(game->surface, first->surface, {0, 380, 639, 479}));
}

// Players who strike the ball nine times in a rally and then let it pass: the tenth hit of
// the match is the first of the second rally, and brings the speed-up.
TEST(TwoPlayerMatch, TheTenthHitOfTheMatchFallsInTheNextRally) {
  const Player players(MatchKind::TwoPlayer, true, true, 9);
  MatchDriver driver(MatchKind::TwoPlayer, RightUp);
  driver.ServeNow(&players);
  driver.NextRally(RightUp, "Space", &players);
  driver.End(driver.WaitTime(&players));
  std::vector<FrameState> frames;
  driver.Record(frames, &players);
  ASSERT_FALSE(frames.empty());
  // The second rally: from its first frame to its first hit.
  std::size_t second = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i].ballX == 320 && frames[i].leftScore + frames[i].rightScore == 1) {
      second = i;
      break;
    }
  }
  ASSERT_GT(second, 0u);
  EXPECT_EQ(frames[second - 1].hitCount, 9);
  EXPECT_EQ(frames[second].hitCount, 9);
  EXPECT_EQ(frames[second].frameDelay, 50);
  std::size_t hit = second + 1;
  while (hit < frames.size() && frames[hit].stepX == frames[second].stepX)
    ++hit;
  ASSERT_LT(hit, frames.size());
  EXPECT_EQ(frames[hit].ballX, 560);
  EXPECT_EQ(frames[hit].hitCount, 0);
  EXPECT_EQ(frames[hit].frameDelay, 50 + 10 - 5);  // a still paddle, then the speed-up
}

TEST(TwoPlayerMatch, FivePointsEndTheMatchWithTheWinnersMessage) {
  struct Case {
    Serve serve;  // every rally's: the side it goes to misses
    std::uint8_t winner;
  };
  for (const Case& c : {Case{RightUp, 1}, Case{LeftUp, 2}}) {
    MatchDriver driver(MatchKind::TwoPlayer, c.serve);
    driver.ServeNow();
    for (int point = 1; point < 5; ++point)
      driver.NextRally(c.serve);
    const std::uint64_t fifth = driver.WaitTime();
    {
      auto game = driver.Run();
      EXPECT_EQ(Match.Winner, c.winner);  // set in the frame that scores
    }
    driver.Press(fifth + 300, {"x"});
    const std::uint64_t victoryWait = driver.WaitTime();
    auto game = driver.Run();
    ASSERT_TRUE(game->WaitingForKey());
    EXPECT_EQ(Match.Winner, NoWinner);
    // The message in the colour of the grid's last disc, never black and never above 9.
    const Region message{230, 195, 420, 230};
    std::uint8_t colour = 0;
    for (std::uint8_t pixel : PixelsOf(game->surface, message))
      colour = pixel ? pixel : colour;
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 9);
    auto expected = FreshSurface();
    Text(*expected, 230, 200, "Gracz   wygral!!!!!!", colour);
    Text(*expected, 275, 200, std::to_string(c.winner), colour);
    EXPECT_TRUE(SameRegion(game->surface, *expected, WholeScreen)) << int{c.winner};

    driver.Press(victoryWait + 300, {"Space"});
    game = driver.Run();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.HandedBackKey(), 'Z');
    EXPECT_EQ(Match.RallyState, MatchOver);
  }
}

// The title screen as it comes back after a match: box, buttons, frames, panels, no court.
void ExpectTitleScreen(const platform::Surface& surface) {
  EXPECT_EQ(surface.Frame().At(272, 52), Cyan);
  EXPECT_EQ(surface.Frame().At(262, 152), Cyan);
  EXPECT_EQ(surface.Frame().At(258, 148), Red);
  EXPECT_EQ(surface.Frame().At(52, 72), White);
  EXPECT_EQ(surface.Frame().At(45, 35), Black);
  EXPECT_EQ(surface.Frame().At(45, 100), Black);
}

// From the main menu: "2 Graczy", a point, Escape, the victory screen, and the title
// screen again, with the menu acting on nothing more.
TEST(TwoPlayerMatch, FromTheMainMenuBackToTheTitleScreen) {
  harness::Script script;
  script.Press(0, {"Space"}).Press(10, {"Down"}).Press(20, {"Enter"});
  script.Press(20 + 2400, {"Enter"});
  script.Press(60000, {"Esc"});
  script.Press(90000, {"Space"});
  harness::VirtualGame game(script);
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_FALSE(game.exitCode);
  EXPECT_EQ(game.stopped->time, 90000u);
  EXPECT_EQ(Menu.MenuKey, SpentMenuKey);
  EXPECT_EQ(Match.RallyState, MatchOver);
  EXPECT_EQ(Match.LeftScore + Match.RightScore, 1);
  ExpectTitleScreen(game.surface);
}

TEST(TwoPlayerMatch, WholeMatchScriptPlaysToTheTitleScreen) {
  const ScriptPlay play = PlayScriptFile("two-player-match.script");
  EXPECT_EQ(play.result.reason, runner::StopReason::WaitingForKey);
  EXPECT_EQ(play.result.exitCode, 0);
  EXPECT_EQ(Match.LeftScore + Match.RightScore, 9);  // 4:5 in this one
  EXPECT_TRUE(Match.LeftScore == 5 || Match.RightScore == 5);
  EXPECT_EQ(Match.RallyState, MatchOver);
  EXPECT_EQ(Match.Winner, NoWinner);
  EXPECT_EQ(Menu.MenuKey, SpentMenuKey);
  ExpectTitleScreen(*play.surface);
}

}  // namespace
