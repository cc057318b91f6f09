/*
 * Infers what the game is doing from the order of its pauses, key reads and empty polls, and holds
 * the globals Match and Menu and the screen's pixels against what that moment demands. The three
 * console events drive the phase: a match runs from the star field through serve wait, rally and
 * point wait, then either back to the next serve or on to the disc grid and the victory message.
 * The checker only reads the game's state, so its verdict depends on being told of a call before
 * that call takes effect. The first check that fails throws and so ends the run.
 */
#include "InvariantChecker.h"

#include <sstream>

#include "ScreenChecks.h"
#include "match/MatchState.h"
#include "platform/KeyCodes.h"
#include "platform/Palette.h"
#include "shell/LevelMenu.h"
#include "shell/MenuState.h"

namespace randomplay {
namespace {

// Exact totals, not just upper limits: OnPause refuses one pause more and OnReadKey one fewer. The
// messages spell out 800 and 3290, so they must change along with these values.
constexpr int StarFieldPauses = 800;
constexpr int GridPauses = 47 * 70;
using platform::EnterKey;
using platform::EscapeKey;

}  // namespace

InvariantChecker::InvariantChecker(const platform::Surface& surface, const platform::VirtualConsole& console)
    : surface_(surface), console_(console) {}

// The state summary is built only here, so a check that holds does not pay for it. The time is the
// console's virtual time, which places the failure in a replay of the run.
void InvariantChecker::Fail(std::string_view what) const {
  throw Violation{std::string(what) + " [" + StateSummary() + "]", console_.Now()};
}

std::string InvariantChecker::StateSummary() const {
  std::ostringstream out;
  // The int{} conversions make byte-sized fields print as numbers; the stream would write them as
  // characters.
  out << PhaseName(phase_) << "; Ball " << Match.BallX << ',' << Match.BallY << " step " << Match.BallStepX
      << ',' << Match.BallStepY << "; Left " << Match.LeftPaddle.Y1 << '-' << Match.LeftPaddle.Y2 << " stop "
      << int{Match.LeftPaddleStop} << "; Right " << Match.RightPaddle.Y1 << '-' << Match.RightPaddle.Y2
      << " stop " << int{Match.RightPaddleStop} << "; score " << int{Match.LeftScore} << ':'
      << int{Match.RightScore} << "; RallyState " << int{Match.RallyState} << "; Winner " << int{Match.Winner}
      << "; FrameDelay " << Match.FrameDelay << "; HitCount " << Match.HitCount << "; LeftTurn "
      << int{Match.LeftTurn} << "; MenuKey " << int{Menu.MenuKey} << "; MenuSelection "
      << int{Menu.MenuSelection} << "; Highlight " << Menu.HighlightTop << '-' << Menu.HighlightBottom
      << "; ComputerReach " << Match.ComputerReach;
  return out.str();
}

// The frame buffer's count of clipped writes keeps running, so a phase's share is the difference
// between its end and its start: 120 on entry and 150 on leaving add 30. The share is booked only
// on leaving, so a run that stops inside the star field or the grid does not count it. Entering
// the current phase again changes nothing and keeps the starting count.
void InvariantChecker::EnterPhase(Phase next) {
  if (next == phase_) return;
  const std::uint64_t clipped = surface_.Frame().ClippedWrites();
  if (phase_ == Phase::StarField) counters_.clippedStarFieldPixels += clipped - clippedAtPhaseStart_;
  if (phase_ == Phase::VictoryGrid) counters_.clippedGridPixels += clipped - clippedAtPhaseStart_;
  clippedAtPhaseStart_ = clipped;
  phase_ = next;
}

void InvariantChecker::OnPause(std::uint16_t ms) {
  Check(!endExpected_, "the game went on after Ctrl-Break and a ReadKey");
  const bool framePhase = phase_ == Phase::ServeWait || phase_ == Phase::Rally;
  // A pause is recognised by its phase and its length together. In a rally it must equal the
  // game's own FrameDelay, cast to the unsigned type of ms; other lengths fall through to the
  // failure at the end.
  if (framePhase && Match.RallyState <= PointScored && ms == static_cast<std::uint16_t>(Match.FrameDelay)) {
    // If a key was already waiting there was no empty poll to start the rally, so the first frame
    // does it.
    if (phase_ == Phase::ServeWait) EnterPhase(Phase::Rally);
    CheckFrame();
    return;
  }
  if (ms == 3 && (phase_ == Phase::Menu || phase_ == Phase::StarField)) {
    // The first 3 ms pause after a menu is the only sign that a match starts. StartMatch clears
    // the count before this pause is added, so it counts as pause 1.
    if (phase_ == Phase::Menu) StartMatch();
    ++starPauses_;
    Check(starPauses_ <= StarFieldPauses, "the star field takes more than 800 pauses");
    return;
  }
  if (ms == 1 && (phase_ == Phase::PointWait || phase_ == Phase::VictoryGrid)) {
    // The first 1 ms pause after a point tells that the match is over; a ReadKey instead would
    // mean the next serve.
    if (phase_ == Phase::PointWait) StartVictory();
    ++gridPauses_;
    Check(gridPauses_ <= GridPauses, "the disc grid takes more than 3290 pauses");
    return;
  }
  Fail("a pause of " + std::to_string(ms) + " ms that belongs to nothing");
}

void InvariantChecker::OnReadKey() {
  Check(!endExpected_, "the game went on after Ctrl-Break and a ReadKey");
  // Set after the check above, so this ReadKey itself is still allowed and the next reported call
  // fails.
  if (breakTyped_) endExpected_ = true;  // this ReadKey must end the program
  ++counters_.keyReads;
  switch (phase_) {
    case Phase::Start:
      EnterPhase(Phase::Title);
      CheckTitleScreen();
      ++counters_.titleScreens;
      break;
    // A key is already waiting, so the menu reads it without an empty poll first.
    case Phase::Title:
      EnterPhase(Phase::Menu);
      CheckMenu();
      break;
    case Phase::Menu:
      CheckMenu();
      break;
    case Phase::StarField:
      Check(starPauses_ == StarFieldPauses, "the star field did not take 800 pauses");
      EnterPhase(Phase::ServeWait);
      Check(Match.LeftName == (match_ == MatchKind::Computer ? "Sztuczna inteligencja:)" : "Gracz 1"),
            "the left side's name");
      Check(Match.RightName == "Gracz 2", "the right side's name");
      Check(Match.LeftScore == 0 && Match.RightScore == 0 && Match.HitCount == 0,
            "scores and hit count at the match start");
      // Taken after the star field, whose clipped pixels are allowed; StartVictory expects the
      // same count when the match ends.
      clippedAtMatchStart_ = surface_.Frame().ClippedWrites();
      CheckRallyStart();
      break;
    case Phase::ServeWait:
      break;
    case Phase::Rally:
      // While the rally runs, a ReadKey is only a key pass and the phase stays. Once a point is
      // scored, the same call is the wait after it.
      if (Match.RallyState == PointScored) {
        EnterPhase(Phase::PointWait);
        CheckPointScored();
      }
      break;
    case Phase::PointWait:
      // A read here already belongs to the next serve, so neither reason to end the match may
      // hold.
      Check(Match.LeftScore < WinningScore && Match.RightScore < WinningScore,
            "a match goes on after five points");
      Check(Match.MatchKey != EscapeKey, "a match goes on after Escape at a point");
      EnterPhase(Phase::ServeWait);
      CheckRallyStart();
      break;
    case Phase::VictoryGrid:
      Check(gridPauses_ == GridPauses, "the disc grid did not take 3290 pauses");
      EnterPhase(Phase::VictoryWait);
      CheckVictoryMessage();
      break;
    case Phase::VictoryWait:
      Check(Menu.MenuKey == SpentMenuKey, "MenuKey is not spent (90) after a match");
      EnterPhase(Phase::Title);
      CheckTitleScreen();
      ++counters_.titleScreens;
      match_ = MatchKind::None;
      break;
  }
}

void InvariantChecker::OnEmptyPoll() {
  Check(!endExpected_, "the game went on after Ctrl-Break and a ReadKey");
  switch (phase_) {
    case Phase::Title:
      // The first empty poll after the title is the menu's, so it gets the menu checks too.
      EnterPhase(Phase::Menu);
      [[fallthrough]];
    case Phase::Menu:
      CheckMenu();
      break;
    case Phase::ServeWait:
      EnterPhase(Phase::Rally);
      break;
    case Phase::Rally:
      Check(Match.RallyState == RallyRunning, "the rally loop polls the keyboard after a point");
      break;
    default:
      Fail("the game polls the keyboard in a phase that does not");
  }
}

void InvariantChecker::OnInput(const platform::TimedInput& input, std::size_t) {
  // Only noted here: the game may go on until its next ReadKey begins.
  if (input.ctrlBreak) breakTyped_ = true;
  // Counts the keys typed, including those that did not fit in the buffer.
  if (phase_ == Phase::StarField) counters_.keysDuringStarField += input.keys.size();
  if (phase_ == Phase::VictoryGrid) counters_.keysDuringGrid += input.keys.size();
}

void InvariantChecker::CheckProgramEnd(int exitCode) const {
  if (exitCode == 255) {
    Check(breakTyped_, "exit code 255 without Ctrl-Break");
    const std::string& output = console_.Output();
    // The length test comes first, so that the subtraction cannot wrap on short output.
    Check(output.size() >= 3 && output.compare(output.size() - 3, 3, "^C\n") == 0,
          "Ctrl-Break did not write ^C and a line end");
    return;
  }
  Check(exitCode == 0, "the program ended with exit code " + std::to_string(exitCode));
  // Exit code 0 is accepted after a Ctrl-Break as long as no ReadKey began in between.
  Check(!breakTyped_ || !endExpected_, "exit code 0 where Ctrl-Break was due");
  Check(
      phase_ == Phase::Menu && menu_ == MenuKind::Main && Menu.MenuSelection == 4 && Menu.MenuKey == EnterKey,
      "exit code 0 other than by Enter on KONIEC");
}

void InvariantChecker::CheckTitleScreen() const {
  Check(TitleScreenShown(surface_.Frame()), "the title screen is not shown while it waits for its key");
}

void InvariantChecker::CheckMenu() {
  const int selection = Menu.MenuSelection;
  Check(selection >= 1 && selection <= 4, "MenuSelection out of 1 to 4");
  Check(Menu.HighlightBottom == Menu.HighlightTop + 30, "HighlightBottom is not HighlightTop + 30");
  // Selection 2 with HighlightTop 150 leaves 50, the main menu; with HighlightTop 200 it leaves
  // 100, the level menu.
  const int offset = Menu.HighlightTop - 50 * selection;
  const MenuKind kind = offset == 50 ? MenuKind::Main : offset == 100 ? MenuKind::Level : MenuKind::Unknown;
  Check(kind != MenuKind::Unknown, "the highlight rows do not belong to the selection");
  if (menu_ != kind) {
    if (kind == MenuKind::Level) {
      Check(menu_ == MenuKind::Main && lastMainSelection_ == 3,
            "the level menu opened from elsewhere than Vs Komputer");
      ++counters_.levelMenus;
    } else {
      Check(menu_ != MenuKind::Level, "the main menu came back from the level menu without a match");
    }
    menu_ = kind;
  }
  // Kept apart because the level menu uses the same MenuSelection, so the row that opened it could
  // not be read there any more.
  if (kind == MenuKind::Main) lastMainSelection_ = Menu.MenuSelection;

  // The highlight is white on its slot, the other buttons cyan, slot 1's strip black. The
  // rows and columns are written here, not taken from shell/MenuGeometry.h: an independent
  // oracle, so a wrong row there is caught rather than repeated.
  const platform::FrameBuffer& screen = surface_.Frame();
  const int x = kind == MenuKind::Main ? 261 : 391;
  const int rowOfSlot1 = kind == MenuKind::Main ? 100 : 150;
  Check(screen.At(x, rowOfSlot1 + 1) == platform::Black, "slot 1's strip is not black");
  for (int slot = 2; slot <= 4; ++slot) {
    // One row inside the button: slot 3 of the main menu is read at row 201, slot 3 of the level
    // menu at row 251. With selection 1 all three buttons must be cyan.
    const std::uint8_t colour = screen.At(x, rowOfSlot1 + 50 * (slot - 1) + 1);
    Check(colour == (slot == selection ? platform::White : platform::Cyan),
          "a menu button is not white where highlighted, cyan elsewhere");
  }
  if (kind == MenuKind::Level)
    Check(screen.At(261, 201) == platform::White, "Vs Komputer is not white beside the level menu");
}

void InvariantChecker::StartMatch() {
  EnterPhase(Phase::StarField);
  starPauses_ = 0;
  Check(Menu.MenuKey == EnterKey, "a match starts without Enter");
  if (menu_ == MenuKind::Level) {
    match_ = MatchKind::Computer;
    // Selections 2, 3 and 4 are levels 0, 1 and 2. Selection 1 gives -1 and fails the next check
    // before it can index LevelReaches.
    const int level = Menu.MenuSelection - 2;
    Check(level >= 0 && level <= 2, "a computer match starts without a level");
    Check(Match.ComputerReach == LevelReaches[level], "ComputerReach does not belong to the level chosen");
    ++counters_.computerMatches[static_cast<std::size_t>(level)];
  } else {
    Check(menu_ == MenuKind::Main && Menu.MenuSelection == 2,
          "a two-player match starts from elsewhere than 2 Graczy");
    match_ = MatchKind::TwoPlayer;
    ++counters_.twoPlayerMatches;
  }
  // Forgets the menu, after the last use above. Otherwise the main menu that follows a computer
  // match would fail as having come back from the level menu without a match.
  menu_ = MenuKind::Unknown;
}

void InvariantChecker::StartVictory() {
  Check(Match.LeftScore == WinningScore || Match.RightScore == WinningScore || Match.MatchKey == EscapeKey,
        "the victory screen without five points or Escape");
  // Must come before the grid draws, since the grid's clipped pixels are counted and not refused.
  Check(surface_.Frame().ClippedWrites() == clippedAtMatchStart_, "a rally drew beyond the screen's edges");
  // Kept because Match.Winner must be back at 0 by the time the message is checked.
  winnerShown_ = Match.Winner;
  // With both scores below five, the check above leaves Escape as the only way here.
  if (Match.LeftScore < WinningScore && Match.RightScore < WinningScore) ++counters_.escapesAfterPoints;
  Check(winnerShown_ == ExpectedWinner(), "Winner does not match the scores");
  if (winnerShown_ < counters_.victories.size()) ++counters_.victories[winnerShown_];
  EnterPhase(Phase::VictoryGrid);
  gridPauses_ = 0;
}

void InvariantChecker::CheckVictoryMessage() const {
  Check(Match.Winner == NoWinner, "Winner is not 0 after the victory screen");
  const TextOnBlack text = ReadTextOnBlack(surface_.Frame());
  if (winnerShown_ == NoWinner) {
    Check(text.pixels == 0, "a victory screen without a winner is not black");
    return;
  }
  Check(text.pixels > 0, "no winner's message");
  // Also makes sure that there is a colour before the next check reads it.
  Check(
      text.oneColour && text.colour && *text.colour >= platform::Blue && *text.colour <= platform::LightBlue,
      "the winner's message is not in one colour of 1 to 9");
  Check(*text.colour == surface_.Color(), "the winner's message is not in the last disc's colour");
  Check(text.top >= 190 && text.bottom <= 245 && text.left >= 228,
        "the winner's message is out of its place");
}

// The left side's win is the computer's in a computer match. Below five points the result is
// NoWinner, which CheckFrame relies on at every frame.
std::uint8_t InvariantChecker::ExpectedWinner() const {
  if (Match.LeftScore == WinningScore) return match_ == MatchKind::Computer ? ComputerWon : LeftPlayerWon;
  if (Match.RightScore == WinningScore) return RightPlayerWon;
  return NoWinner;
}

}  // namespace randomplay
