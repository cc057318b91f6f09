#pragma once
// The random player: seeded random input, weighted by what the game is doing so that whole
// runs happen. It reads the menus toward a goal with some noise, serves, plays paddles
// well or badly (and so reaches both long rallies at the shortest pause and quick
// points), types any byte, two-byte keys with any second byte, floods of one key, keys
// during the star field and the disc grid, Escape after points, Ctrl-Break and long
// silences.
#include <cstdint>
#include <optional>
#include <random>

#include "InputSource.h"
#include "InvariantChecker.h"
#include "platform/KeyCodes.h"

namespace randomplay {

struct PlayerOptions {
  // false: never chooses "KONIEC" nor types Ctrl-Break, for a run that must go on.
  bool mayEndProgram = true;
  // How long the run may last, to place a Ctrl-Break within it.
  std::uint64_t runLength = 0;
};

class RandomPlayer : public InputSource {
 public:
  RandomPlayer(std::uint64_t seed, const InvariantChecker& game, PlayerOptions options);

  void Plan(InputPoint point, std::uint64_t now, std::optional<platform::TimedInput>& planned) override;

 private:
  enum class Side : std::uint8_t { Left, Right };

  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : random_() % n; }
  bool Chance(unsigned percent) { return Below(1000) < percent * 10u; }
  bool ChancePerMille(unsigned perMille) { return Below(1000) < perMille; }

  std::uint64_t Gap();
  platform::Keystroke AnyKeystroke();
  platform::Keystroke Arrow(bool up);
  platform::Keystroke PaddleKey(Side side, bool up);
  platform::TimedInput Keys(std::uint64_t time, std::initializer_list<platform::Keystroke> keys) const;
  platform::TimedInput Flood(std::uint64_t time);

  std::optional<platform::TimedInput> PlanFor(Phase phase, InputPoint point, std::uint64_t now);
  platform::TimedInput PlanMenuKey(std::uint64_t now);
  std::optional<platform::TimedInput> PlanRallyKey(std::uint64_t now);
  std::optional<platform::Keystroke> SteerPaddle(Side side);
  void NewMatch();

  std::mt19937_64 random_;
  const InvariantChecker& game_;
  PlayerOptions options_;

  Phase plannedIn_ = Phase::Start;
  int plannedMatches_ = 1;
  std::optional<std::uint64_t> breakAt_;

  MenuKind targetMenu_ = MenuKind::Unknown;
  int menuTarget_ = 2;

  std::uint64_t matchesSeen_ = 0;
  unsigned missPerMille_[2] = {};  // chance that a side lets an approaching ball pass
  unsigned movingHitPercent_[2] = {};
  bool missing_[2] = {};
  unsigned noisePerMille_ = 30;  // stray keys during a rally, per frame
  std::int16_t lastStepX_ = 0;

  int floodLeft_ = 0;
  platform::Keystroke floodKey_ = platform::Keystroke::Character(platform::EnterKey);
};

}  // namespace randomplay
