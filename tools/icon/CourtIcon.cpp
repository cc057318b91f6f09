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

RgbImage ScaleScene(const platform::FrameBuffer& screen, int size) {
  RgbImage image;
  image.size = size;
  image.pixels.reserve(static_cast<std::size_t>(size * size * 3));
  // In units of 1 / (SceneSize * size) of a game pixel, game pixel g spans [g * size,
  // (g + 1) * size) and icon pixel i spans [i * SceneSize, (i + 1) * SceneSize).
  const long whole = static_cast<long>(SceneSize) * SceneSize;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      long sums[3] = {0, 0, 0};
      for (int gameY = y * SceneSize / size; gameY < SceneSize && gameY * size < (y + 1) * SceneSize;
           ++gameY) {
        const long high = Overlap(y * SceneSize, SceneSize, gameY * size, size);
        for (int gameX = x * SceneSize / size; gameX < SceneSize && gameX * size < (x + 1) * SceneSize;
             ++gameX) {
          const long weight = high * Overlap(x * SceneSize, SceneSize, gameX * size, size);
          const platform::Rgb& colour =
              platform::DefaultPalette[screen.At(SceneLeft + gameX, SceneTop + gameY)];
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
