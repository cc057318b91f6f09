/*
 * Decides what a simulated player types next, one timed input at a time, from seeded random draws
 * and the live state of the game. Plan keeps or replaces the pending input and leaves the choice
 * to PlanFor, which switches on the phase the checker reports; PlanMenuKey and PlanRallyKey handle
 * the cases that steer toward a goal. Traits such as the miss rate are set by NewMatch and hold
 * for a match, while the target menu entry holds for one visit. The number and order of draws
 * matter, since each draw shifts the ones after it.
 */
#include "RandomPlayer.h"

#include "BallPath.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "platform/KeyCodes.h"
#include "shell/MenuState.h"

namespace randomplay {
namespace {

using platform::EnterKey;
using platform::EscapeKey;
// In virtual milliseconds: 2400 here and 3290 for the grid. A flood is aimed inside such a span,
// while a single key is planned for after it.
constexpr std::uint64_t StarFieldLength = 800 * 3;
constexpr std::uint64_t GridLength = 47 * 70;

}  // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed, const InvariantChecker& game, PlayerOptions options)
    : random_(seed), game_(game), options_(options) {
  // One to four matches, after which PlanMenuKey heads for the entry that ends the program.
  plannedMatches_ = 1 + static_cast<int>(Below(4));
  // About one run in seven gets a Ctrl-Break, drawn from its first 70 percent: for a run of
  // 14,400,000 ms, before 10,080,000.
  if (options_.mayEndProgram && options_.runLength > 0 && Chance(15))
    breakAt_ = Below(options_.runLength * 7 / 10);
}

void RandomPlayer::Plan(InputPoint point, std::uint64_t now, std::optional<platform::TimedInput>& planned) {
  const Phase phase = game_.CurrentPhase();
  if (planned) {
    // breakAt_ was cleared when this break was planned, so dropping it here would lose it for
    // good.
    if (planned->ctrlBreak) return;
    const bool pointScored = phase == Phase::Rally && Match.RallyState == PointScored;
    // An input planned for another phase is stale and is replaced. A point scored while the phase
    // is still Rally makes it stale too, but one time in ten this check leaves it in place.
    if (phase == plannedIn_ && !(pointScored && Chance(90))) return;
    planned.reset();
  }
  if (breakAt_ && now >= *breakAt_) {
    breakAt_.reset();
    platform::TimedInput brk;
    brk.time = now + 1 + Below(50);
    brk.ctrlBreak = true;
    planned = brk;
  } else {
    planned = PlanFor(phase, point, now);
  }
  plannedIn_ = phase;
}

std::optional<platform::TimedInput> RandomPlayer::PlanFor(Phase phase, InputPoint point, std::uint64_t now) {
  // Leaving the menu forgets its target, so that the next visit chooses a new one.
  if (phase != Phase::Menu) targetMenu_ = MenuKind::Unknown;
  switch (phase) {
    case Phase::Start:
    case Phase::Title:
      return Chance(5) ? Flood(now + Gap()) : Keys(now + Gap(), {AnyKeystroke()});
    case Phase::Menu:
      return PlanMenuKey(now);
    case Phase::StarField:
      NewMatch();
      if (Chance(30)) return Flood(now + 1 + Below(StarFieldLength));
      return Keys(now + StarFieldLength + Gap(), {platform::Keystroke::Character(EnterKey)});
    case Phase::ServeWait:
      return Keys(now + Gap(), {Chance(85) ? platform::Keystroke::Character(EnterKey) : AnyKeystroke()});
    case Phase::Rally:
      if (point != InputPoint::Poll) return std::nullopt;
      return PlanRallyKey(now);
    case Phase::PointWait:
      if (Chance(6)) return Keys(now + Gap(), {platform::Keystroke::Character(EscapeKey)});
      return Keys(now + Gap(), {Chance(30) ? Arrow(Chance(50)) : AnyKeystroke()});
    case Phase::VictoryGrid:
      if (Chance(25)) return Flood(now + 1 + Below(GridLength));
      return Keys(now + GridLength + Gap(), {AnyKeystroke()});
    case Phase::VictoryWait:
      return Keys(now + Gap(), {Chance(30) ? Arrow(Chance(50)) : AnyKeystroke()});
  }
  return std::nullopt;
}

// Mostly short gaps, sometimes seconds, now and then a long silence of up to half an hour.
std::uint64_t RandomPlayer::Gap() {
  // 85 percent give 20 to 799 ms. The second draw splits the rest: 12 percent of all gaps give 800
  // to 9999 ms and 3 percent one minute to just under 31.
  if (Chance(85)) return 20 + Below(780);
  if (Chance(80)) return 800 + Below(9200);
  return 60000 + Below(30 * 60000);
}

// Any byte as a character, or a two-byte key with any second byte; the game's own keys
// more often than chance would give them.
platform::Keystroke RandomPlayer::AnyKeystroke() {
  // These are sent as plain characters, so the two scan codes arrive here without being extended
  // keys; Arrow sends the real ones.
  static constexpr std::uint8_t gameKeys[] = {EnterKey,
                                              EscapeKey,
                                              platform::SmallLetterW,
                                              platform::SmallLetterS,
                                              platform::ScanCodeUp,
                                              platform::ScanCodeDown,
                                              'W',
                                              'S',
                                              platform::SpaceKey,
                                              SpentMenuKey};
  const std::uint64_t kind = Below(100);
  if (kind < 35) return platform::Keystroke::Character(gameKeys[Below(std::size(gameKeys))]);
  if (kind < 55) return Arrow(Chance(50));
  if (kind < 70) return platform::Keystroke::Extended(static_cast<std::uint8_t>(Below(256)));
  if (kind < 72) return platform::Keystroke::Character(0);
  return platform::Keystroke::Character(static_cast<std::uint8_t>(1 + Below(255)));
}

platform::Keystroke RandomPlayer::Arrow(bool up) {
  // H and P have the same codes as the second bytes of the Up and Down keys, so they resemble
  // arrows without being extended keys.
  if (Chance(12)) return platform::Keystroke::Character(up ? 'H' : 'P');
  return platform::Keystroke::Extended(up ? platform::ScanCodeUp : platform::ScanCodeDown);
}

platform::Keystroke RandomPlayer::PaddleKey(Side side, bool up) {
  if (side == Side::Left)
    return platform::Keystroke::Character(up ? platform::SmallLetterW : platform::SmallLetterS);
  return Arrow(up);
}

platform::TimedInput RandomPlayer::Keys(std::uint64_t time,
                                        std::initializer_list<platform::Keystroke> keys) const {
  platform::TimedInput input;
  input.time = time;
  input.keys.assign(keys.begin(), keys.end());
  return input;
}

// Many copies of one key at once, more than the key buffer holds.
platform::TimedInput RandomPlayer::Flood(std::uint64_t time) {
  platform::TimedInput input;
  input.time = time;
  const platform::Keystroke key = AnyKeystroke();
  input.keys.assign(1 + Below(40), key);
  return input;
}

// Moves the selection toward menuTarget_ with one input per call and presses Enter once it is
// there. As the selection is read afresh each time, noise and bursts that overshoot are corrected
// by later calls.
platform::TimedInput RandomPlayer::PlanMenuKey(std::uint64_t now) {
  const MenuKind menu = game_.CurrentMenu();
  const std::uint64_t matches = game_.Counters().twoPlayerMatches + game_.Counters().computerMatches[0] +
                                game_.Counters().computerMatches[1] + game_.Counters().computerMatches[2];
  if (menu != targetMenu_) {
    targetMenu_ = menu;
    if (menu == MenuKind::Level) {
      menuTarget_ = 2 + static_cast<int>(Below(3));
    } else if (options_.mayEndProgram && matches >= static_cast<std::uint64_t>(plannedMatches_)) {
      menuTarget_ = 4;
    } else {
      menuTarget_ = Chance(50) ? 2 : 3;
    }
  }
  const int selection = Menu.MenuSelection;
  const bool mustNotEnd = !options_.mayEndProgram && menu == MenuKind::Main && selection == 4;
  if (mustNotEnd) return Keys(now + Gap(), {Arrow(true)});
  if (Chance(12)) {
    platform::Keystroke noise = AnyKeystroke();
    // Enter would confirm whatever is selected when it arrives, so a run that must not end gets an
    // upward key instead.
    if (!options_.mayEndProgram && menu == MenuKind::Main && !noise.extended && noise.code == EnterKey)
      noise = Arrow(true);
    return Keys(now + Gap(), {noise});
  }
  if (selection == menuTarget_) return Keys(now + Gap(), {platform::Keystroke::Character(EnterKey)});
  const bool up = selection > menuTarget_;
  if (Chance(5)) {
    platform::TimedInput burst = Keys(now + Gap(), {});
    burst.keys.assign(2 + Below(19), Arrow(up));
    // A downward burst could run past the target onto the entry that ends the program, so it is
    // cut to one key.
    if (!options_.mayEndProgram && !up) burst.keys.resize(1);
    return burst;
  }
  return Keys(now + Gap(), {Arrow(up)});
}

void RandomPlayer::NewMatch() {
  const PlayCounters& seen = game_.Counters();
  const std::uint64_t matches =
      seen.twoPlayerMatches + seen.computerMatches[0] + seen.computerMatches[1] + seen.computerMatches[2];
  // Traits are drawn once per match: an unchanged match count means they are already set.
  if (matches == matchesSeen_) return;
  matchesSeen_ = matches;
  // A quarter of the matches are between experts who never strike a still ball: their long
  // rallies take the pause down to its shortest.
  static constexpr unsigned misses[] = {5, 20, 100, 400, 900};
  const bool experts = Chance(25);
  for (int side = 0; side < 2; ++side) {
    missPerMille_[side] = experts ? 15 : misses[Below(std::size(misses))];
    movingHitPercent_[side] = experts ? 100 : static_cast<unsigned>(Below(101));
    missing_[side] = false;
  }
  // Zero switches off the stray keys, floods and Escapes of PlanRallyKey for experts.
  noisePerMille_ = experts ? 0 : 30;
  floodLeft_ = 0;
}

std::optional<platform::TimedInput> RandomPlayer::PlanRallyKey(std::uint64_t now) {
  // A flood goes on over later calls, each key planned 30 to 39 ms ahead, and holds back the
  // steering until it is used up.
  if (floodLeft_ > 0) {
    --floodLeft_;
    return Keys(now + 30 + Below(10), {floodKey_});
  }
  if (ChancePerMille(noisePerMille_)) return Keys(now + 1 + Below(50), {AnyKeystroke()});
  // With noise at 30 this is 5 in a thousand, and the Escape below 3 in a thousand.
  if (ChancePerMille(noisePerMille_ / 6)) {
    floodKey_ = Chance(50) ? AnyKeystroke() : PaddleKey(Chance(50) ? Side::Left : Side::Right, Chance(50));
    floodLeft_ = 10 + static_cast<int>(Below(40));
    return Keys(now + 1, {floodKey_});
  }
  if (ChancePerMille(noisePerMille_ / 10))
    return Keys(now + 1 + Below(100), {platform::Keystroke::Character(EscapeKey)});

  // Each approach of the ball decides afresh whether the side that plays it will miss.
  if (Match.BallStepX != lastStepX_) {
    lastStepX_ = Match.BallStepX;
    const int side = Match.BallStepX > 0 ? 1 : 0;
    missing_[side] = ChancePerMille(missPerMille_[side]);
  }
  std::optional<platform::Keystroke> key;
  // Against the computer just the right paddle is steered, and that while the ball moves right.
  if (game_.CurrentMatch() == MatchKind::Computer) {
    if (Match.BallStepX > 0) key = SteerPaddle(Side::Right);
  } else {
    key = SteerPaddle(Match.LeftTurn == 1 ? Side::Left : Side::Right);
  }
  if (!key) return std::nullopt;
  return Keys(now + 1, {*key});
}

// Moves the paddle toward the row where the ball will reach it; just before the hit it
// sometimes moves once within reach, so that the hit counts as made while moving.
std::optional<platform::Keystroke> RandomPlayer::SteerPaddle(Side side) {
  const int index = side == Side::Left ? 0 : 1;
  if (missing_[index]) {
    if (Chance(10)) return PaddleKey(side, Chance(50));
    return std::nullopt;
  }
  const PaddleBar& paddle = side == Side::Left ? Match.LeftPaddle : Match.RightPaddle;
  const int column = side == Side::Left ? court::LeftHitColumn : court::RightHitColumn;
  const int markColumn = side == Side::Left ? court::LeftMarkColumn : court::RightMarkColumn;
  const int row = BallRowAtColumn(Match.BallX, Match.BallY, Match.BallStepX, Match.BallStepY, column);
  const int middle = paddle.Y1 + court::PaddleLength / 2;
  // The mark is taken at markColumn; one move after it, and none back before the hit.
  if (Match.BallX == markColumn + (column - markColumn) / 2) return std::nullopt;
  if (Match.BallX == markColumn && std::abs(row - middle) <= 20 && Chance(movingHitPercent_[index])) {
    // At a stop the only move is away from it, and the bar still reaches the ball.
    const bool up =
        paddle.Y2 == court::PaddleBottomStop || (paddle.Y1 != court::PaddleTopStop && row <= middle);
    return PaddleKey(side, up);
  }
  // The band of 5 rows on either side keeps the paddle from swinging around the target: with
  // middle at 100, rows 95 to 105 need no key and row 94 moves it up.
  if (row < middle - 5) return PaddleKey(side, true);
  if (row > middle + 5) return PaddleKey(side, false);
  return std::nullopt;
}

}  // namespace randomplay
