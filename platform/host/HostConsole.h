#pragma once
// The console of a real host, whatever shows its picture and delivers its keys: it keeps
// the picture and the keys live wherever the game waits (pauses, key waits, polling), ends
// each pause on its deadline (DelaySchedule), hands the picture over at most once per
// present interval but never leaves a change unshown while it blocks (PresentSchedule),
// and blocks instead of spinning while the game merely polls for a key. Held keys repeat at
// the PC's rate wherever the game waits (HostKeys).
//
// The keys reach the game by the game's timeline (InputTimeline), as they reach it on the
// virtual console: each key the host takes in is stamped with the game time at which the
// virtual console, given the timeline, would take it in, and is delivered by the same rule,
// so the runner's replay of the timeline sees every key at the same point of the game.
// The game time moves by the pauses' lengths exactly and by waits for a key to the key.
//
// Online play is the same console sharing its timeline (Share): the host's keys, stamped by
// the same rule, go to the other machine and come back in the agreed order, and the clock
// waits for what both sides have completed and keeps to the clock they share.
//
// A shared timeline may also go back on what the game played (prediction: an input of the
// other side came for a game time the game has passed). The console then goes back to a
// state kept before that time (GameStates; its own way: the game run again from its
// start) and plays the game forward at full speed, without waiting, serving or showing
// anything, to the game time it had come to, and goes on live from there: the next
// picture shown is the corrected one.
//
// A host derives from it and supplies, besides Console's OpenDisplay (which calls
// RequestRedisplay once the display is up), Write and EndProgram (which calls EndShared
// first), the hooks below. None of them may
// call back into the game.
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "platform/Console.h"
#include "platform/FrameBuffer.h"
#include "platform/InputTimeline.h"
#include "platform/host/DelaySchedule.h"
#include "platform/host/GameStates.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PresentSchedule.h"
#include "platform/host/SharedTimeline.h"

namespace platform::host {

// Whether any console of the program has shared its timeline, or played a recording back
// (HostConsole::Sharing, Replaying). Share and StartReplay are their only writers: in a
// program that never calls one of them (the page's local game never shares, a room's page
// never replays), the optimiser finds the flag false throughout and leaves those steps out.
inline bool timelinesShared = false;
inline bool replaysStarted = false;
// Whether any shared timeline of the program may go back on what the game played (online
// play that predicts sets it, its only writer): without it, the steps of going back and
// playing forward again are left out the same way.
inline bool timelinesPredicted = false;

// One present, for measuring how soon drawing reaches the screen.
struct PresentTiming {
  std::optional<Nanoseconds> changeSeen;  // when the console first saw the drawing it shows
  Nanoseconds started = 0;
  Nanoseconds finished = 0;
};

class HostConsole : public Console, protected KeystrokeSink {
 public:
  // Longest single block: the game's polling loops keep a rhythm of passes, and a host
  // may have input that its event wait does not wake for (the terminal's signals).
  static constexpr Nanoseconds LongestBlock = 100 * NanosecondsPerMillisecond;

  // clockAtStart: the time of day at game time 0, in milliseconds since midnight.
  HostConsole(const FrameBuffer& screen, std::uint32_t clockAtStart);

  // Called after every present (benchmarks).
  void SetPresentObserver(std::function<void(const PresentTiming&)> observer) {
    observer_ = std::move(observer);
  }

  // Called for every picture that reaches the screen, with the game time it shows: the frame
  // buffer's version and the game time name the picture, the same in a replay.
  void SetPictureObserver(std::function<void(std::uint64_t gameTime, const FrameBuffer& screen)> observer) {
    pictureObserver_ = std::move(observer);
  }
  // Called with the game time when the host ends the program by other means than the game
  // (its window closed, a signal), just before it ends.
  void SetHostEndObserver(std::function<void(std::uint64_t gameTime)> observer) {
    hostEndObserver_ = std::move(observer);
  }
  // Hears of every input as it joins the game's timeline and as it is delivered.
  void SetTimelineObserver(InputTimeline::Observer* observer) { timeline_.SetObserver(observer); }

  void Delay(std::uint16_t ms) override;
  // The time of day at start plus the game time, as the runner's virtual clock reads it.
  std::uint32_t TimeOfDayMilliseconds() override;

  // The frame buffer this console shows.
  const FrameBuffer& Frame() const { return screen_; }
  // The game time, in milliseconds from the start.
  std::uint64_t GameTime() const { return timeline_.Now(); }
  std::uint32_t ClockAtStart() const { return clockAtStart_; }

  // Plays a recorded timeline back instead of the host's keys, before the game starts: the
  // clock at its start, its inputs where they were taken in, its pauses and waits in real
  // time. The person's Escape (or Ctrl-Break) ends the program; where the recording ends,
  // the last picture stays until then (ReplayOver).
  void StartReplay(VirtualTimeline timeline);
  // Shares the game's timeline (online play), from before the game starts: `clockAtStart`
  // is the time of day at game time 0 that both machines read.
  void Share(SharedTimeline& shared, std::uint32_t clockAtStart) {
    shared_ = &shared;
    clockAtStart_ = clockAtStart;
    timelinesShared = true;
  }

  // Where the game goes back to when its shared timeline goes back on what it played;
  // without it, the game runs again from its start (GameRestarted).
  void KeepStatesIn(GameStates& states) { states_ = &states; }
  // Whether the game is being played again, at full speed, to where it had come.
  // (Only a shared timeline goes back: a program that never shares leaves these steps out.)
  bool Rerunning() const { return timelinesPredicted && rerunTo_.has_value(); }

  // Whether the game waits for a key that nobody has typed yet.
  bool WaitingForKey() const { return phase_ == Phase::Blocked; }
  // Inputs on the game's timeline not delivered yet.
  std::size_t InputsAhead() const { return timeline_.Size(); }

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

  // The host's keyboard and controllers: the hooks report to it what goes down and up, and
  // the console hands on the repeats of held keys when they are due, waking for them.
  HostKeys& Keys() { return keys_; }
  // Ends the program for a reason of the host's, not the game's.
  [[noreturn]] void EndByHost(int exitCode) {
    if (hostEndObserver_) hostEndObserver_(GameTime());
    if (Sharing()) SharedHostEnds(exitCode);
    endedByHost_ = true;
    EndProgram(exitCode);
    std::abort();  // EndProgram never returns
  }
  // A host's EndProgram calls this first: a shared timeline's game over (the last picture
  // shown, the last words said).
  void EndShared(int exitCode) {
    if (Sharing() && !endedByHost_) {
      AwaitConfirmed();
      PresentIfDue(Now(), true);
      SharedGameEnds(exitCode);
    }
  }
  // The host showed the frame buffer as it stands (from ShowPicture, or later while the
  // console blocks, for a host that paints at its own next chance).
  void PictureShown() {
    if (pictureObserver_) pictureObserver_(GameTime(), screen_);
  }
  // A keystroke that no key brings, and Ctrl-Break from outside the keyboard (a signal):
  // stamped and queued as the keyboard's are.
  void TakeKey(const Keystroke& key) final;
  void TakeBreak() final;

  // The whole picture is to be shown again at the next chance (the window was exposed,
  // resized, restored or switched between full screen and a window), changed or not.
  void RequestRedisplay() { redisplay_ = true; }

  // The replay has come to the end of its recording at this game time; the picture stays
  // and the console waits for the person to end the program.
  virtual void ReplayOver(std::uint64_t /*gameTime*/) {}

  // --- What a host supplies ---

  // Its steady clock.
  virtual Nanoseconds Now() = 0;
  // Takes in, without waiting, everything that has arrived: keys and controller inputs
  // going down and up (Keys()), text without a key (TakeKey), Ctrl-Break (TakeBreak), an
  // output that needs the picture again (RequestRedisplay), a request to close (EndByHost).
  virtual void HandleEvents() = 0;
  // Whether the picture is being shown; without a display nothing is presented and the
  // console sleeps instead of waiting for events.
  virtual bool DisplayOpen() const = 0;
  // Blocks until an event arrives or the clock reaches `until`, and takes in what arrived
  // as HandleEvents does. It may return early; the console looks again and calls it anew.
  // While it blocks, a host that presents asynchronously shows what ShowPicture handed it.
  virtual void WaitForEvent(Nanoseconds until) = 0;
  // Without a display: sleeps until the clock reaches `deadline`; it may return early.
  virtual void SleepUntil(Nanoseconds deadline) = 0;
  // The picture changed since the last present, or (whole) all of it is to be shown again:
  // show `screen` now, or note it and show it at the host's own next chance (an animation
  // frame), as long as that comes while the console blocks. False when nothing could be
  // taken now: the console asks again at the next allowed present.
  virtual bool ShowPicture(const FrameBuffer& screen, bool whole) = 0;

 private:
  // What the game is doing while the console takes in a key, which decides the key's time.
  using Phase = SharedTimeline::Phase;

  // Only the timeline types into the key buffer: every key the host takes in is stamped.
  using Console::TypeBreak;
  using Console::TypeKey;

  // A pause that begins this soon after the last look at the host's events does not look
  // again before it waits: whatever came meanwhile is due at this pause's end either way,
  // and the look after the wait, in the same pause, takes it in. In the 1 ms pauses of the
  // disc grid that is one look a pause instead of two, each a round trip to the window
  // system.
  static constexpr Nanoseconds FreshLook = 1 * NanosecondsPerMillisecond;

  // Takes in the events that have arrived (unless `lookAtEvents` is false), and presents
  // when it is time.
  void Service(bool lookAtEvents = true);
  // Services until `deadline`, waiting in between; with untilInput, also returns as soon
  // as an input is on the timeline, not delivered yet.
  void WaitUntil(Nanoseconds deadline, bool untilInput) { Wait(deadline, untilInput, std::nullopt); }
  // The same, and with `completeTo` until the shared timeline is complete to it (without
  // `deadline`, as soon as it is).
  void Wait(std::optional<Nanoseconds> deadline, bool untilInput, std::optional<std::uint64_t> completeTo);
  // The clock is to move to `time`: waits, with a shared timeline, until every side's
  // inputs are known to there, and no sooner than `deadline`.
  void HoldUntilComplete(std::uint64_t time, std::optional<Nanoseconds> deadline);
  // Whether this console's timeline is shared, or a recording is played back on it.
  bool Sharing() const { return timelinesShared && shared_ != nullptr; }
  bool Replaying() const { return replaysStarted && replaying_; }
  // Where the console stands, for the shared timeline.
  SharedTimeline::Moment Here() { return {Now(), GameTime(), phase_, pauseEnd_}; }
  // The steps of a shared timeline, none of which waits (the page's build relies on it:
  // platform/web/CMakeLists.txt).
  std::optional<Nanoseconds> SharedPauseDeadline(std::uint16_t ms);
  std::optional<Nanoseconds> SharedJumpDeadline(std::uint64_t next);
  void SharedCall();
  bool SharedComplete(std::uint64_t time) const;
  void SharedServe();
  Nanoseconds SharedWake(bool ready, std::optional<Nanoseconds> deadline);
  void SharedWaitOver();
  bool SharedStopped() const;
  void SharedGameEnds(int exitCode);
  void SharedHostEnds(int exitCode);
  // The shared timeline went back on what the game played from game time `time` on.
  [[noreturn]] void GoBack(std::uint64_t time);
  // The console's own way of going back: to its start, and the game from its start.
  [[noreturn]] void RestartGame();
  // Played again at full speed: moves the clock to `time` at once, unless that is beyond
  // where the game had come; then the game is live again from here and it returns false.
  bool FastTo(std::uint64_t time);
  // The same to the next input on the timeline, if there is one.
  bool FastToNextInput();
  void EndRerun();
  // A game that predicts ends only at a game time both sides confirmed: an input of the
  // other side may yet come for before it, and the game go back.
  void AwaitConfirmed();
  [[noreturn]] void StopShared();
  // The game waits for a key with none on the timeline: blocks until one comes, or at most
  // until `deadline`.
  void BlockForInput(Nanoseconds deadline);
  // Moves the game clock to the next input on the timeline and delivers it.
  void JumpToNextInput();
  void AdvanceClock(std::uint64_t time);
  // A replay's recording holds nothing more: shows the last picture until the person ends.
  [[noreturn]] void HoldAtReplayEnd();
  // The time at which the virtual console would take in a key that comes now.
  std::uint64_t StampTime();
  void Take(TimedInput input);
  // With `last`, whatever the schedule says: the last picture of a shared game.
  void PresentIfDue(Nanoseconds now, bool last = false);
  // When the picture next needs a present, or `otherwise` when nothing is pending.
  Nanoseconds NextPresent(Nanoseconds otherwise) const;

  const FrameBuffer& screen_;
  std::uint32_t clockAtStart_;
  InputTimeline timeline_{*this};
  Phase phase_ = Phase::Running;
  std::uint64_t pauseEnd_ = 0;               // game time at the end of the pause under way
  std::uint64_t lastStamp_ = 0;              // no key is stamped earlier than the one before it
  std::optional<Nanoseconds> clockMovedAt_;  // when the game clock last moved (or the first service)
  bool replaying_ = false;
  SharedTimeline* shared_ = nullptr;
  GameStates* states_ = nullptr;
  std::optional<std::uint64_t> rerunTo_;  // played again at full speed to this game time
  bool restarted_ = true;      // the clock jumped since the last pause (or none came yet)
  bool endedByHost_ = false;  // the host ended the program (EndByHost), not the game
  bool replayInterrupted_ = false;          // the person ended the replay
  std::optional<std::uint64_t> replayEnd_;  // the recording's end
  std::optional<Nanoseconds> lastLook_;      // when HandleEvents last ran
  HostKeys keys_{*this};
  DelaySchedule delays_;
  PresentSchedule presents_;
  std::uint64_t presentedVersion_ = 0;  // the frame buffer's version that the last present showed
  bool redisplay_ = false;
  std::optional<Nanoseconds> changeSeen_;
  std::function<void(const PresentTiming&)> observer_;
  std::function<void(std::uint64_t, const FrameBuffer&)> pictureObserver_;
  std::function<void(std::uint64_t)> hostEndObserver_;
};

}  // namespace platform::host
