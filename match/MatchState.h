#pragma once
// The match state shared by both match kinds and the victory screen. Global for the whole
// run and zero at start. Integers are 16-bit signed and compared signed; bytes unsigned.
#include <cstdint>
#include <string>

struct PaddleBar {
  std::int16_t X1 = 0;
  std::int16_t Y1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y2 = 0;  // always Y1 + 50
};

struct PaddleMark {
  std::int16_t Top = 0;
  std::int16_t Bottom = 0;
};

// Values of a paddle's stop byte.
inline constexpr std::uint8_t AtBottomStop = 0;
inline constexpr std::uint8_t AtTopStop = 1;
inline constexpr std::uint8_t PaddleFree = 2;

struct MatchState {
  std::uint8_t MatchKey = 0;
  std::int16_t BallX = 0;
  std::int16_t BallY = 0;
  std::int16_t BallStepX = 0;  // added to BallX each frame: +5 or -5
  std::int16_t BallStepY = 0;  // subtracted from BallY each frame: +5 moves up
  PaddleBar LeftPaddle;
  PaddleBar RightPaddle;
  std::uint8_t LeftPaddleStop = 0;
  std::uint8_t RightPaddleStop = 0;
  PaddleMark LeftPaddleMark;   // the left paddle's rows when BallX was last 90
  PaddleMark RightPaddleMark;  // the right paddle's rows when BallX was last 550
  std::uint8_t LeftTurn = 0;   // 1: the ball was last sent toward the left side
  std::uint8_t Coin = 0;
  std::uint8_t LeftScore = 0;
  std::uint8_t RightScore = 0;
  std::uint8_t RallyState = 0;  // 0 running, 1 point scored in this pass, 2 match over
  std::uint8_t Winner = 0;      // 0 none, 1 left player, 2 right player, 3 the computer
  std::int16_t HitCount = 0;
  std::int16_t FrameDelay = 0;
  std::int16_t CourtTop = 0;
  std::int16_t CourtBottom = 0;
  std::int16_t MarkX = 0;
  std::int16_t MarkY = 0;
  std::string LeftName;
  std::string RightName;
  std::int16_t ComputerReach = 0;  // set by the level menu: 150, 170 or 230
};

extern MatchState Match;
