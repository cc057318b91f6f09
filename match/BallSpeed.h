#pragma once
// The ball's speed is the frame's pause, FrameDelay, in milliseconds: where each rally starts
// it, how a hit adapts it, and the speed-up after every tenth hit of a match.
#include <cstdint>

namespace ball_speed {

inline constexpr std::int16_t ServeFrameDelay = 50;
// A hit with a moving paddle takes AdaptStep off while the pause is above FastestAdapted; one
// with a still paddle adds AdaptStep while it is below SlowestAdapted.
inline constexpr std::int16_t AdaptStep = 10;
inline constexpr std::int16_t FastestAdapted = 30;
inline constexpr std::int16_t SlowestAdapted = 200;
// Every HitsPerSpeedUp hits of a match take SpeedUpStep off, down to ShortestFrameDelay.
inline constexpr std::int16_t HitsPerSpeedUp = 10;
inline constexpr std::int16_t SpeedUpStep = 5;
inline constexpr std::int16_t ShortestFrameDelay = 5;
// The pause moves in steps of SpeedUpStep from ServeFrameDelay, so the longest is a still
// hit from the last step below SlowestAdapted.
inline constexpr std::int16_t LongestFrameDelay = SlowestAdapted - SpeedUpStep + AdaptStep;
static_assert(ServeFrameDelay % SpeedUpStep == 0 && AdaptStep % SpeedUpStep == 0 &&
              SlowestAdapted % SpeedUpStep == 0);

}  // namespace ball_speed
