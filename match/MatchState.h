#pragma once
// The match state shared by both match kinds and the victory screen. Global for the whole
// run and zero at start. Integers are 16-bit signed and compared signed; bytes unsigned.
#include <cstdint>
#include <string>

struct PaddleBar {
  std::int16_t X1 = 0;
  std::int16_t Y1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y2 = 0;  // always Y1 + court::PaddleLength
};

struct PaddleMark {
  std::int16_t Top = 0;
  std::int16_t Bottom = 0;
};

// Values of a paddle's stop byte.
inline constexpr std::uint8_t AtBottomStop = 0;
inline constexpr std::uint8_t AtTopStop = 1;
inline constexpr std::uint8_t PaddleFree = 2;

// Values of LeftTurn: the side the ball was last sent toward, whose paddle plays next.
inline constexpr std::uint8_t RightSidesTurn = 0;
inline constexpr std::uint8_t LeftSidesTurn = 1;

// Values of RallyState.
inline constexpr std::uint8_t RallyRunning = 0;
inline constexpr std::uint8_t PointScored = 1;  // in this pass: the rally ends after it
inline constexpr std::uint8_t MatchOver = 2;

// Values of Winner.
inline constexpr std::uint8_t NoWinner = 0;
inline constexpr std::uint8_t LeftPlayerWon = 1;   // the left side of the two-player match
inline constexpr std::uint8_t RightPlayerWon = 2;  // the right side, in both match kinds
inline constexpr std::uint8_t ComputerWon = 3;     // the left side of the computer match

// Points that win a match.
inline constexpr std::uint8_t WinningScore = 5;

struct MatchState {
  std::uint8_t MatchKey = 0;
  std::int16_t BallX = 0;
  std::int16_t BallY = 0;
  std::int16_t BallStepX = 0;  // added to BallX each frame: court::BallStep or its negative
  std::int16_t BallStepY = 0;  // subtracted from BallY each frame: court::BallStep moves up
  PaddleBar LeftPaddle;
  PaddleBar RightPaddle;
  std::uint8_t LeftPaddleStop = 0;
  std::uint8_t RightPaddleStop = 0;
  PaddleMark LeftPaddleMark;   // the left paddle's rows when BallX was last court::LeftMarkColumn
  PaddleMark RightPaddleMark;  // the right paddle's rows when BallX was last court::RightMarkColumn
  std::uint8_t LeftTurn = 0;   // LeftSidesTurn or RightSidesTurn
  std::uint8_t Coin = 0;
  std::uint8_t LeftScore = 0;
  std::uint8_t RightScore = 0;
  std::uint8_t RallyState = 0;  // RallyRunning, PointScored or MatchOver
  std::uint8_t Winner = 0;      // NoWinner, LeftPlayerWon, RightPlayerWon or ComputerWon
  std::int16_t HitCount = 0;
  std::int16_t FrameDelay = 0;
  std::int16_t CourtTop = 0;
  std::int16_t CourtBottom = 0;
  std::int16_t MarkX = 0;
  std::int16_t MarkY = 0;
  std::string LeftName;
  std::string RightName;
  std::int16_t ComputerReach = 0;  // set by the level menu for the level chosen
};

extern MatchState Match;
