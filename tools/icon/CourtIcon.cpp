#include "tools/icon/CourtIcon.h"

#include "match/Court.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "match/Paddle.h"
#include "match/RallyFrame.h"
#include "platform/Graph.h"
#include "platform/Palette.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"

namespace icon {
namespace {

// The length of the overlap of [a, a + length) and [b, b + length2).
long Overlap(long a, long length, long b, long length2) {
  const long start = a > b ? a : b;
  const long end = a + length < b + length2 ? a + length : b + length2;
  return end > start ? end - start : 0;
}

}  // namespace

void DrawIconScene(platform::Surface& surface) {
  static platform::VirtualConsole console{platform::VirtualTimeline{}};
  programs::RunInProcess(console, surface, [] {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    platform::DetectGraph(driver, mode);
    platform::InitGraph(driver, mode, ":");
    DrawCourt("", "");
    // The left paddle one step below its top stop, moved up to it as a player's key does;
    // the ball on its grid of steps from the serve, on its way to the paddle.
    Match.LeftPaddle = court::LeftPaddleStart;
    Match.LeftPaddle.Y1 = court::PaddleTopStop + court::PaddleStep;
    Match.LeftPaddle.Y2 = static_cast<std::int16_t>(Match.LeftPaddle.Y1 + court::PaddleLength);
    std::uint8_t stop = PaddleFree;
    MovePaddleUp(Match.LeftPaddle, stop);
    Match.BallX = court::BallStartX - 45 * court::BallStep;
    Match.BallY = court::BallStartY - 16 * court::BallStep;
    DrawBall(platform::LightBlue);
  });
}

RgbImage ScaleScene(const platform::FrameBuffer& screen, int size, const SceneSquare& square) {
  RgbImage image;
  image.size = size;
  image.pixels.reserve(static_cast<std::size_t>(size * size * 3));
  // In units of 1 / (side * size) of a game pixel, game pixel g spans [g * size,
  // (g + 1) * size) and icon pixel i spans [i * side, (i + 1) * side).
  const int side = square.side;
  const long whole = static_cast<long>(side) * side;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      long sums[3] = {0, 0, 0};
      for (int gameY = y * side / size; gameY < side && gameY * size < (y + 1) * side; ++gameY) {
        const long high = Overlap(y * side, side, gameY * size, size);
        for (int gameX = x * side / size; gameX < side && gameX * size < (x + 1) * side; ++gameX) {
          const long weight = high * Overlap(x * side, side, gameX * size, size);
          const platform::Rgb& colour =
              platform::DefaultPalette[screen.At(square.left + gameX, square.top + gameY)];
          sums[0] += weight * colour.red;
          sums[1] += weight * colour.green;
          sums[2] += weight * colour.blue;
        }
      }
      for (const long sum : sums)
        image.pixels.push_back(static_cast<std::uint8_t>((sum + whole / 2) / whole));
    }
  }
  return image;
}

}  // namespace icon
