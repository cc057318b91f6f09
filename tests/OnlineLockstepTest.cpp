// The lockstep's rules on their own: stamping, completion, the one order of both sides'
// inputs, the checks on the other side's (what a person can type among them), a replay
// after a reconnection, the checkpoints that go with the messages; the side of a
// player's keys; the comparison of picture hashes; the choice of the input delay.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "online/KeySides.h"
#include "online/Lockstep.h"
#include "online/PictureCheck.h"
#include "online/Session.h"

namespace {

using online::Inputs;
using online::Lockstep;
using online::Side;
using platform::Keystroke;

// The lower-case letter is the left side's up key as ForSide gives it below; in most tests here it
// merely fills the other side's messages.
const Keystroke W = Keystroke::Character('w');
const Keystroke Enter = Keystroke::Character(13);

// Keeps the times and drops the keys, so a test can compare order and stamps with a plain list;
// narrowed to 32 bits to match the lists the tests write out.
std::vector<std::uint32_t> Times(const std::vector<platform::TimedInput>& inputs) {
  std::vector<std::uint32_t> times;
  for (const auto& input : inputs)
    times.push_back(static_cast<std::uint32_t>(input.time));
  return times;
}

// The smallest full round: a key typed at 100 with D = 50 is stamped 150 and comes out once this
// side has sent it and the other side has said it is complete to 150.
TEST(OnlineLockstep, ALocalKeyTakesEffectDLaterOnceBothSidesAreCompleteThere) {
  Lockstep lockstep(Side::Right, 50);
  EXPECT_EQ(lockstep.AddLocal(100, &Enter, false), 150u);
  EXPECT_TRUE(lockstep.TakeReleased().empty()) << "not sent, and the other side not complete";
  const std::vector<Inputs> sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].completeTo, 150u) << "sending an input closes its time";
  // One short of the key's time on purpose: completion includes its own millisecond, so 149 must
  // hold the input back and 150 must let it go.
  EXPECT_EQ(lockstep.AddRemote({Side::Left, 149, {}, {}}, false), nullptr);
  EXPECT_TRUE(lockstep.TakeReleased().empty());
  EXPECT_EQ(lockstep.AddRemote({Side::Left, 150, {}, {}}, false), nullptr);
  EXPECT_EQ(Times(lockstep.TakeReleased()), (std::vector<std::uint32_t>{150}));
  EXPECT_EQ(lockstep.CompleteTo(), 150u);
}

TEST(OnlineLockstep, KeysOfOneTimeGoTogetherUntilSentAndNeverBeforeWhatIsComplete) {
  Lockstep lockstep(Side::Left, 20);
  // This side has now promised nothing more up to 500. A key typed at 100 would be due at 120,
  // inside that promise, so it moves to 501, the first time still open.
  lockstep.ClaimLocal(500);
  EXPECT_EQ(lockstep.AddLocal(100, &W, false), 501u) << "after this side's completion";
  EXPECT_EQ(lockstep.AddLocal(100, &W, false), 501u);
  // A null key with the flag set is a Ctrl-Break alone. 501 already holds two keys, and a break
  // put there would overtake them, so it gets 502.
  EXPECT_EQ(lockstep.AddLocal(100, nullptr, true), 502u)
      << "a Ctrl-Break goes before keys: a time of its own";
  // Typed at 490 and due at 510, past the break at 502. Twenty keys do not fit one input: 16 stay
  // at 510 and 4 go on to 511, which makes four inputs with those at 501 and 502.
  for (int i = 0; i < 20; ++i)
    lockstep.AddLocal(490, &W, false);
  const std::vector<Inputs> sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].inputs.size(), 4u);
  EXPECT_EQ(sent[0].inputs[0].keys.size(), 2u);
  EXPECT_TRUE(sent[0].inputs[1].ctrlBreak);
  EXPECT_EQ(sent[0].inputs[2].keys.size(), online::MaxKeysPerInput) << "a full input goes on at the next ms";
  EXPECT_EQ(sent[0].inputs[3].time, 511u);
  EXPECT_EQ(sent[0].inputs[3].keys.size(), 4u);
  // Due at 510 again, but the message just taken completed this side to 511, so the key lands on
  // 512.
  EXPECT_EQ(lockstep.AddLocal(490, &W, false), 512u) << "a sent time is closed";
  // The order of the two calls matters: the first takes the message with the key at 512, the
  // second shows that taking it emptied the queue.
  EXPECT_TRUE(lockstep.TakeOutgoing().size() == 1 && lockstep.TakeOutgoing().empty());
}

TEST(OnlineLockstep, ManyInputsGoInMessagesOfAtMostThirtyTwo) {
  Lockstep lockstep(Side::Right, 10);
  // Breaks at 10, 20 and so on to 700, a time of its own for each, so the 70 inputs split into
  // messages of 32, 32 and 6.
  for (std::uint32_t i = 0; i < 70; ++i)
    lockstep.AddLocal(i * 10, nullptr, true);
  const std::vector<Inputs> sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].inputs.size(), 32u);
  // The first message may claim no more than its own last input, 320. Were it to claim 700, the
  // inputs of the next two would lie in time already complete and be refused.
  EXPECT_EQ(sent[0].completeTo, sent[0].inputs.back().time);
  EXPECT_EQ(sent[2].inputs.size(), 6u);
  for (const Inputs& message : sent)
    EXPECT_FALSE(online::EncodeInputs(message).size() > online::MaxMessageBytes);
}

TEST(OnlineLockstep, BothSidesInputsGoInTimeOrderTheRightSidesFirstAtOneTime) {
  // Without a side of its own the lockstep takes both sides' messages as remote ones, and releases
  // up to the lesser completion: 250 of 300 and 250, which covers all four inputs.
  Lockstep watcher(std::nullopt, 30);
  ASSERT_EQ(watcher.AddRemote({Side::Left, 300, {{100, false, {W}}, {200, false, {W}}}, {}}, false), nullptr);
  ASSERT_EQ(watcher.AddRemote({Side::Right, 250, {{100, false, {Enter}}, {150, false, {Enter}}}, {}}, false),
            nullptr);
  const std::vector<platform::TimedInput> released = watcher.TakeReleased();
  EXPECT_EQ(Times(released), (std::vector<std::uint32_t>{100, 100, 150, 200}));
  // The left side's message was added first, so the order at 100 comes from the rule and not from
  // arrival.
  EXPECT_EQ(released[0].keys[0].code, 13) << "the right side first";
  EXPECT_EQ(watcher.CompleteTo(), 250u);
}

// A pair of messages: `first` must be accepted and sets what the side has said, `then` must be
// refused because of it.
struct BadRemote {
  const char* what;
  Inputs first, then;
};

TEST(OnlineLockstep, TheOtherSidesKeysAreCheckedAgainstWhatItSaidBefore) {
  const std::vector<BadRemote> cases = {
      {"keys in the past", {Side::Left, 100, {}, {}}, {Side::Left, 200, {{50, false, {W}}}, {}}},
      {"keys at a time already complete", {Side::Left, 100, {}, {}}, {Side::Left, 200, {{100, false, {W}}}, {}}},
      {"a completion going back", {Side::Left, 100, {}, {}}, {Side::Left, 99, {}, {}}},
      {"keys after the final word", {Side::Left, online::Final, {}, {}}, {Side::Left, online::Final, {}, {}}},
      {"this side's own keys", {Side::Left, 1, {}, {}}, {Side::Right, 10, {}, {}}},
  };
  for (const BadRemote& bad : cases) {
    // A new lockstep for each case, so that no case inherits another's completion. AddRemote
    // returns null for a message it accepts, else the text of what is wrong.
    Lockstep lockstep(Side::Right, 30);
    ASSERT_EQ(lockstep.AddRemote(bad.first, false), nullptr) << bad.what;
    EXPECT_NE(lockstep.AddRemote(bad.then, false), nullptr) << bad.what;
  }
  // These messages break none of the rules above: the first holds times 1 to 32 and completes to
  // 32, the next 33 to 64, and so on. What refuses them is a bound on how much may come, and the
  // loop stops at the first refusal.
  Lockstep flooded(Side::Right, 30);
  const char* wrong = nullptr;
  for (std::uint32_t i = 0; i < 200 && wrong == nullptr; ++i) {
    Inputs many{Side::Left, (i + 1) * 32, {}, {}};
    for (std::uint32_t k = 1; k <= 32; ++k)
      many.inputs.push_back({i * 32 + k, false, {W}});
    wrong = flooded.AddRemote(many, false);
  }
  EXPECT_NE(wrong, nullptr) << "keys far ahead of this side are bounded";
}

TEST(OnlineLockstep, AReplayAfterAReconnectionSkipsWhatIsKnownAndSendsWhatTheRelayMissed) {
  Lockstep lockstep(Side::Right, 30);
  lockstep.AddLocal(10, &Enter, false);  // 40
  lockstep.TakeOutgoing();
  lockstep.AddLocal(70, &Enter, false);  // 100, lost with the connection
  lockstep.TakeOutgoing();
  // The last message before the connection is lost: the other side is known up to 60 when the
  // replay begins.
  ASSERT_EQ(lockstep.AddRemote({Side::Left, 60, {{50, false, {W}}}, {}}, false), nullptr);
  // The relay's timeline again: this side up to 40, the other to 60 and then 90.
  EXPECT_EQ(lockstep.AddRemote({Side::Right, 40, {{40, false, {Enter}}}, {}}, true), nullptr);
  // Word for word what came before. Live, a key at 50 would be refused as already complete; marked
  // as a replay it is skipped, and the message to 90 then adds the key at 80.
  EXPECT_EQ(lockstep.AddRemote({Side::Left, 60, {{50, false, {W}}}, {}}, true), nullptr);
  EXPECT_EQ(lockstep.AddRemote({Side::Left, 90, {{80, false, {W}}}, {}}, true), nullptr);
  // The relay has this side up to 40, so what was stamped later counts as unsent again: the key at
  // 100 goes out a second time, the one at 40 does not.
  lockstep.SentUpTo(40);
  const std::vector<Inputs> again = lockstep.TakeOutgoing();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(Times({{again[0].inputs[0].time, false, {}}}), (std::vector<std::uint32_t>{100}));
  // This side is complete to 100 and the other to 90, so the key at 100 still waits. 40 and 50
  // came twice and are released once.
  EXPECT_EQ(Times(lockstep.TakeReleased()), (std::vector<std::uint32_t>{40, 50, 80}));

  // A page loaded again knows nothing: its own side comes back from the relay, and its
  // next keys come after it.
  Lockstep reloaded(Side::Right, 30);
  // This side's own keys are accepted from outside here because they come as a replay; live they
  // are an error, as the table of refused messages has it.
  EXPECT_EQ(reloaded.AddRemote({Side::Right, 140, {{40, false, {Enter}}, {100, false, {Enter}}}, {}}, true),
            nullptr);
  EXPECT_EQ(reloaded.AddRemote({Side::Left, 90, {}, {}}, true), nullptr);
  // Typed at 5 and due at 35, but the replay completed this side to 140, so the key follows at
  // 141.
  EXPECT_EQ(reloaded.AddLocal(5, &Enter, false), 141u);
  // The other side is complete to 90, which holds back this side's input at 100 as well as the new
  // one.
  EXPECT_EQ(Times(reloaded.TakeReleased()), (std::vector<std::uint32_t>{40}));
}

// The other side's keys, `keys` at each of `times`, in one message per time.
const char* TypedByTheOtherSide(Lockstep& lockstep, const std::vector<std::uint32_t>& times,
                                std::size_t keys) {
  // Each message completes to its own time, so `times` must rise: a repeated or earlier one would
  // be refused for its time and not for its number of keys.
  for (std::uint32_t time : times) {
    const char* wrong =
        lockstep.AddRemote({Side::Left, time, {{time, false, std::vector<Keystroke>(keys, W)}}, {}}, false);
    if (wrong != nullptr) return wrong;
  }
  return nullptr;
}

// Every(10, 1, 4) gives 10, 11, 12, 13.
std::vector<std::uint32_t> Every(std::uint32_t from, std::uint32_t step, std::uint32_t count) {
  std::vector<std::uint32_t> times;
  for (std::uint32_t i = 0; i < count; ++i)
    times.push_back(from + i * step);
  return times;
}

// The other side's messages of a case of the key budget's table, each complete to its last
// input (tests/online/key-budget-examples.json, which the relay is held to as well).
std::vector<Inputs> BudgetMessages(const nlohmann::json& entries) {
  std::vector<Inputs> messages;
  // An input in the table is a time, a number of keys and, for a break, the word "Ctrl-Break";
  // `later` shifts its time. The list must not be empty, since the completion is taken from its
  // last input.
  const auto add = [&](const nlohmann::json& inputs, std::uint32_t later) {
    Inputs message{Side::Left, 0, {}, {}};
    for (const nlohmann::json& input : inputs)
      message.inputs.push_back({input[0].get<std::uint32_t>() + later,
                                input.size() > 2 && input[2] == "Ctrl-Break",
                                std::vector<Keystroke>(input[1].get<std::size_t>(), W)});
    message.completeTo = message.inputs.back().time;
    messages.push_back(std::move(message));
  };
  // An entry is either a list of inputs, one message as it stands, or an object that sends its
  // "message" "repeat" times, "every" milliseconds apart: the third copy is shifted by twice
  // "every".
  for (const nlohmann::json& entry : entries) {
    if (entry.is_array()) {
      add(entry, 0);
      continue;
    }
    for (std::uint32_t i = 0; i < entry["repeat"].get<std::uint32_t>(); ++i)
      add(entry["message"], i * entry["every"].get<std::uint32_t>());
  }
  return messages;
}

TEST(OnlineLockstep, TheOtherSideTypesNoMoreThanAPersonCan) {
  std::ifstream in(PALETKI_SOURCE_DIR "/tests/online/key-budget-examples.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  // Keeps a table that has lost its cases from passing with nothing checked.
  ASSERT_GT(table["cases"].size(), 10u);
  for (const nlohmann::json& c : table["cases"]) {
    const std::string what = c["what"];
    // Null in the table means that the whole case is within the budget; it becomes an empty
    // optional, equal to `wrongAt` when no message was refused.
    const std::optional<std::size_t> beyondAt =
        c["beyondAt"].is_null() ? std::nullopt : std::optional(c["beyondAt"].get<std::size_t>());
    const std::vector<Inputs> messages = BudgetMessages(c["messages"]);
    Lockstep lockstep(Side::Right, 30);
    std::optional<std::size_t> wrongAt;
    const char* wrong = nullptr;
    // Stops at the first refusal, whose index is compared with the table's: refusing too early
    // fails the case just as refusing too late does.
    for (std::size_t i = 0; i < messages.size() && !wrongAt; ++i) {
      // As the relay forwards it: within the protocol's limits, read by the clients' decoder.
      const online::DecodeResult read = online::DecodeServerMessage(online::EncodeInputs(messages[i]));
      ASSERT_TRUE(read.message && std::holds_alternative<Inputs>(*read.message))
          << what << ", message " << i << ": " << (read.error != nullptr ? read.error : "not Inputs");
      wrong = lockstep.AddRemote(std::get<Inputs>(*read.message), false);
      if (wrong != nullptr) wrongAt = i;
    }
    EXPECT_EQ(wrongAt, beyondAt) << what << " (the first message beyond the budget)";
    if (wrongAt) {
      // The text is checked too, so that a message refused for its times cannot pass for one
      // beyond the budget.
      EXPECT_STREQ(wrong, "keys beyond what a person can type") << what;
    }
  }
  // A replay brings what was known again: that is no second typing (64 keys spent, then
  // the last 16 of them again).
  Lockstep replayed(Side::Right, 30);
  // Four messages of 16 keys, at 10 to 13: 64 keys within four milliseconds, still accepted.
  ASSERT_EQ(TypedByTheOtherSide(replayed, Every(10, 1, 4), 16), nullptr);
  EXPECT_EQ(replayed.AddRemote({Side::Left, 13, {{13, false, std::vector<Keystroke>(16, W)}}, {}}, true), nullptr);
  // A watcher counts each side on its own.
  Lockstep watcher(std::nullopt, 30);
  // The left side has spent 64 keys here as well; the right side's 16 are accepted because they
  // are not added to those.
  EXPECT_EQ(TypedByTheOtherSide(watcher, Every(10, 1, 4), 16), nullptr);
  EXPECT_EQ(watcher.AddRemote({Side::Right, 20, {{20, false, std::vector<Keystroke>(16, W)}}, {}}, false),
            nullptr);
}

TEST(OnlineLockstep, CheckpointsRideOnTheNextMessageTheLatestFourAtMost) {
  Lockstep lockstep(Side::Right, 30);
  lockstep.AddCheckpoint({100, 1, 11});
  std::vector<Inputs> sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 1u) << "checkpoints alone make a message";
  EXPECT_EQ(sent[0].checkpoints, (std::vector<online::Checkpoint>{{100, 1, 11}}));
  EXPECT_TRUE(lockstep.TakeOutgoing().empty());
  // Six more, at 200 to 700, while four can wait: those at 200 and 300 are dropped.
  for (std::uint32_t i = 2; i <= 7; ++i)
    lockstep.AddCheckpoint({i * 100, i, i * 11});
  EXPECT_EQ(lockstep.CheckpointsWaiting(), online::MaxCheckpointsPerMessage);
  // Forty keys, due at 1030 to 1069, fill one message of 32 inputs and one of 8. The checkpoints
  // all go with the first, which is then at its fullest when its size is checked.
  for (std::uint32_t i = 0; i < 40; ++i)
    lockstep.AddLocal(1000 + i, &Enter, false);
  sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[0].checkpoints.size(), online::MaxCheckpointsPerMessage);
  EXPECT_EQ(sent[0].checkpoints.front().time, 400u) << "the oldest gave way";
  EXPECT_EQ(sent[0].checkpoints.back().time, 700u);
  EXPECT_TRUE(sent[1].checkpoints.empty());
  EXPECT_LE(online::EncodeInputs(sent[0]).size(), online::MaxMessageBytes);
}

// A page loaded again into a started room: the relay holds this side's keys up to 5000
// before its replay brings them back. Nothing it sends meanwhile claims less (the relay
// would end the room for a completion going back), and a key typed then comes after.
TEST(OnlineLockstep, NothingClaimsLessThanTheRelayHoldsOfThisSide) {
  Lockstep lockstep(Side::Left, 50);
  // Sets the floor under what this side says, though none of its keys up to 5000 are known here
  // yet.
  lockstep.SentUpTo(5000);
  lockstep.ClaimLocal(149);
  EXPECT_FALSE(lockstep.Unsent()) << "a claim short of the relay's is no news";
  lockstep.AddCheckpoint({100, 1, 11});
  std::vector<Inputs> sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 1u);
  // A message made by a checkpoint alone still carries a completion, and it must be the relay's
  // 5000 and not the 149 claimed here.
  EXPECT_EQ(sent[0].completeTo, 5000u);
  // Due at 170 by D alone; the floor moves it past 5000.
  EXPECT_GT(lockstep.AddLocal(120, &Enter, false), 5000u);
  sent = lockstep.TakeOutgoing();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].inputs.size(), 1u);
  EXPECT_GT(sent[0].inputs[0].time, 5000u);
  EXPECT_GE(sent[0].completeTo, sent[0].inputs[0].time);
}

TEST(OnlineKeySides, EachPlayersUpAndDownBecomeTheKeysOfTheirSide) {
  struct Case {
    Side side;
    Keystroke typed, becomes;
  };
  // 72 and 80 are also the character codes of 'H' and 'P'. The cases have the left side's 'H' and
  // 'P' become its up and down keys as well, while an upper-case 'W' passes unchanged.
  const Keystroke Up = Keystroke::Extended(72), Down = Keystroke::Extended(80);
  const Keystroke S = Keystroke::Character('s');
  const std::vector<Case> cases = {
      {Side::Right, W, Up},
      {Side::Right, S, Down},
      {Side::Right, Up, Up},
      {Side::Left, Up, W},
      {Side::Left, Down, S},
      {Side::Left, Keystroke::Character('H'), W},
      {Side::Left, Keystroke::Character('P'), S},
      {Side::Left, W, W},
      {Side::Left, Enter, Enter},
      {Side::Right, Keystroke::Character(27), Keystroke::Character(27)},
      {Side::Left, Keystroke::Character('W'), Keystroke::Character('W')},
      {Side::Right, Keystroke::Extended(75), Keystroke::Extended(75)},
  };
  for (const Case& c : cases) {
    const Keystroke got = online::ForSide(c.side, c.typed);
    // Compared field by field, because an extended key and a character can be made from the same
    // number.
    EXPECT_TRUE(got.extended == c.becomes.extended && got.code == c.becomes.code &&
                got.scanCode == c.becomes.scanCode)
        << "side " << int(c.side) << " typed " << int(c.typed.code) << "/" << int(c.typed.scanCode);
  }
}

TEST(OnlinePictureCheck, HashesAreComparedAsTheyArriveLostOnesAreNoDifference) {
  using online::PictureHash;
  // Own and Other return false once a difference shows, whichever side's hash comes second. The
  // pairs at 100, 200 and 400 are compared; 300 never gets its partner, and the repeated 200 is
  // not counted again.
  online::HashComparison same;
  EXPECT_TRUE(same.Own({Side::Right, 100, 5, 55}));
  EXPECT_TRUE(same.Other({Side::Left, 100, 5, 55}));
  EXPECT_TRUE(same.Other({Side::Left, 200, 6, 66}));
  EXPECT_TRUE(same.Own({Side::Right, 200, 6, 66}));
  EXPECT_TRUE(same.Own({Side::Right, 300, 7, 77}));  // the other's 300 lost
  EXPECT_TRUE(same.Other({Side::Left, 400, 8, 88}));
  EXPECT_TRUE(same.Own({Side::Right, 400, 8, 88}));
  EXPECT_TRUE(same.Other({Side::Left, 200, 6, 66})) << "an old one again, after a reload";
  EXPECT_EQ(same.Compared(), 3u);

  online::HashComparison differ;
  EXPECT_TRUE(differ.Own({Side::Right, 100, 5, 55}));
  EXPECT_FALSE(differ.Other({Side::Left, 100, 5, 56}));
  // Mismatch gives the game time of the difference, here the checkpoint at 100.
  EXPECT_EQ(differ.Mismatch(), 100u);

  // The opposite of the lost 300 above: the other side reports a checkpoint at 100 and this side
  // reaches 150 without one there. This side's own hashes cannot be lost on the way, so the gap is
  // a real difference.
  online::HashComparison skipped;
  EXPECT_TRUE(skipped.Other({Side::Left, 100, 5, 55}));
  EXPECT_FALSE(skipped.Own({Side::Right, 150, 5, 55}))
      << "a checkpoint one side passed and the other did not";

  // The second hash for 100 must replace the first. Were the 54 kept beside it, it would either
  // differ from this side's 55 or remain at 100 and look like a skipped checkpoint once this side
  // reaches 200.
  online::HashComparison twice;
  EXPECT_TRUE(twice.Other({Side::Left, 100, 5, 54}));
  EXPECT_TRUE(twice.Other({Side::Left, 100, 5, 55})) << "told again before this side got there: the later counts";
  EXPECT_TRUE(twice.Own({Side::Right, 100, 5, 55}));
  EXPECT_TRUE(twice.Own({Side::Right, 200, 6, 66})) << "nothing of the other's left at 100";
  EXPECT_EQ(twice.Compared(), 1u);
}

TEST(OnlinePictureCheck, OnlyTheLatestHashesWaitForTheOtherSide) {
  // The other side's hashes stay away (its messages lost, or it far behind): this side's
  // oldest give way, and are no longer compared when the other's come after all.
  online::HashComparison comparison;
  const auto kept = static_cast<std::uint32_t>(online::HashComparison::MaxWaiting);
  // One more than can wait, so the hash at 100 is dropped and the one at 200 becomes the oldest.
  for (std::uint32_t i = 1; i <= kept + 1; ++i)
    ASSERT_TRUE(comparison.Own({Side::Right, i * 100, i, i}));
  // A hash that would differ if it were compared: acceptance, with the count still at 0, shows
  // that the entry is gone.
  EXPECT_TRUE(comparison.Other({Side::Left, 100, 1, 999})) << "given way: not compared";
  EXPECT_EQ(comparison.Compared(), 0u);
  EXPECT_TRUE(comparison.Other({Side::Left, 200, 2, 2}));
  EXPECT_EQ(comparison.Compared(), 1u);
  // The newest entry, with a wrong hash: dropping the oldest must not stop the comparison of those
  // still waiting.
  EXPECT_FALSE(comparison.Other({Side::Left, (kept + 1) * 100, kept + 1, 0})) << "still kept: compared";
}

// Round trips go in as nanoseconds and the delay comes out in milliseconds, held between 30 and
// 1000.
TEST(OnlineDelay, ChosenFromTheRoundTripsAndTheirSpread) {
  constexpr platform::host::Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;
  EXPECT_EQ(online::ChooseDelay({1 * Ms, 1 * Ms, 1 * Ms}), 30) << "the least";
  // With no spread, 70 ms covers the 50 ms of one way and leaves some over.
  EXPECT_EQ(online::ChooseDelay({100 * Ms, 100 * Ms, 100 * Ms}), 70);
  // The mean is 126 ms, little more than in the steady case, yet the delay goes from 70 to 200: it
  // is the spread from 100 to 160 that costs.
  EXPECT_EQ(online::ChooseDelay({100 * Ms, 120 * Ms, 140 * Ms, 110 * Ms, 160 * Ms}), 200);
  EXPECT_EQ(online::ChooseDelay({160 * Ms, 140 * Ms, 120 * Ms, 110 * Ms, 100 * Ms}), 200) << "in any order";
  EXPECT_EQ(online::ChooseDelay({5000 * Ms}), 1000) << "the most";
}

}  // namespace
