#pragma once
// What the match tests share: the game on the virtual console in the graphics mode with
// the text style the menus leave behind, the match state at a rally's start, and regions
// of the real frame buffer compared against pictures drawn on a fresh surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "ScreenRegion.h"
#include "match/MatchState.h"
#include "platform/Graph.h"
#include "platform/Surface.h"

namespace match_pictures {

using namespace screen_region;

inline constexpr Region WholeScreen{0, 0, platform::ScreenWidth - 1, platform::ScreenHeight - 1};

// The game in the graphics mode, its texts in the triplex font as the menus leave it.
class MatchTest : public testing::Test {
 protected:
  MatchTest() { Start(); }

  void Start(const harness::Script& script = harness::Script{}) {
    game.reset();
    game = std::make_unique<harness::VirtualGame>(script);
    game->EnterGraphicsMode();
    platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  }

  std::uint8_t Pixel(int x, int y) const { return game->Pixel(x, y); }
  const platform::Surface& GameSurface() const { return game->surface; }
  std::uint64_t Now() const { return game->console.Now(); }

  std::unique_ptr<harness::VirtualGame> game;
};

// The match state as a rally starts, as a player measures it, not as the game's set-up
// writes it (the serve tests hold the set-up to the same numbers): paddles at rows 130 to
// 180 in columns 66 to 73 and 567 to 574, the ball at (320, 160) stepping 5 up and to the
// right, the ball turning at rows 60 and 270, 50 ms a frame.
inline void SetUpRally() {
  Match.RallyState = RallyRunning;
  Match.BallStepX = 5;
  Match.BallStepY = 5;
  Match.LeftPaddle = {66, 130, 73, 180};
  Match.RightPaddle = {567, 130, 574, 180};
  Match.BallX = 320;
  Match.BallY = 160;
  Match.LeftPaddleStop = PaddleFree;
  Match.RightPaddleStop = PaddleFree;
  Match.CourtTop = 60;
  Match.CourtBottom = 270;
  Match.FrameDelay = 50;
}

// A surface of its own in the graphics mode, with the matches' text style.
inline std::unique_ptr<platform::Surface> FreshSurface() {
  auto surface = std::make_unique<platform::Surface>();
  surface->Reset();
  surface->SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  return surface;
}

// Concentric circles of radius 1 to `radius`: a ball (5) or a point mark (7).
inline void Circles(platform::Surface& surface, int x, int y, int radius, std::uint8_t colour) {
  surface.SetColor(colour);
  for (int r = 1; r <= radius; ++r)
    surface.Circle(x, y, r);
}

inline void FilledBar(platform::Surface& surface, Region r, std::uint8_t colour) {
  surface.SetFillStyle(platform::SolidFill, colour);
  surface.Bar(r.x1, r.y1, r.x2, r.y2);
}

inline void Text(platform::Surface& surface, int x, int y, std::string_view text, std::uint8_t colour) {
  surface.SetColor(colour);
  surface.OutTextXY(x, y, text);
}

// The court as a player sees it, drawn from the coordinates a player would measure, not by
// the game's drawing: from outside inwards one white line, 23 pixels of blue, two white
// lines and the black field; under it "Punkty" and the names, in the surface's text style.
inline void DrawExpectedCourt(platform::Surface& surface, std::string_view leftName,
                              std::string_view rightName) {
  FilledBar(surface, Region{39, 29, 601, 301}, White);
  FilledBar(surface, Region{40, 30, 600, 300}, Blue);
  FilledBar(surface, Region{63, 53, 577, 277}, White);
  FilledBar(surface, Region{65, 55, 575, 275}, Black);
  Text(surface, 290, 330, "Punkty", White);
  Text(surface, 55, 350, leftName, White);
  Text(surface, 540, 350, rightName, White);
}

// The same region of both surfaces holds the same colours, or where the first difference is.
inline testing::AssertionResult SameRegion(const platform::Surface& actual, const platform::Surface& expected,
                                           Region r) {
  std::size_t differing = 0;
  int firstX = 0;
  int firstY = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (actual.Frame().At(x, y) == expected.Frame().At(x, y)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", "
                                     << firstY << "): " << int{actual.Frame().At(firstX, firstY)}
                                     << " instead of " << int{expected.Frame().At(firstX, firstY)};
}

// Every pixel of the region has the one colour.
inline testing::AssertionResult AllOf(const platform::Surface& surface, Region r, std::uint8_t colour) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (surface.Frame().At(x, y) != colour) {
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                           << int{surface.Frame().At(x, y)} << ", not " << int{colour};
      }
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace match_pictures
