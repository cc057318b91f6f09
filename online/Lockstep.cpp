#include "online/Lockstep.h"

#include <algorithm>

namespace online {

bool KeyBudget::Spend(std::uint32_t time, std::uint32_t keys) {
  constexpr std::uint64_t Most = std::uint64_t{KeyBudgetMost} * 1000;
  if (time > at_) {
    left_ = std::min(Most, left_ + std::uint64_t{time - at_} * KeyBudgetPerSecond);
    at_ = time;
  }
  const std::uint64_t cost = std::uint64_t{keys} * 1000;
  if (cost > left_) return false;
  left_ -= cost;
  return true;
}

Lockstep::Lockstep(std::optional<Side> localSide, std::uint16_t delay)
    : localSide_(localSide), delay_(delay) {}

std::uint32_t Lockstep::AddLocal(std::uint32_t stamp, const platform::Keystroke* key, bool ctrlBreak) {
  Stream& stream = streams_[Index(*localSide_)];
  // Never at or before what this side said was complete, here or before (a page loaded
  // again knows that from the relay before its replay brings it back).
  std::uint32_t time = std::max(stamp + delay_, std::max(stream.complete, stream.sentComplete) + 1);
  // Keys of one time go together while they are unsent; one time holds one input of a side,
  // so a full one (or a Ctrl-Break, which goes before its keys) takes the next millisecond.
  if (stream.unsent < stream.sent.size()) {
    TimedKeys& last = stream.sent.back();
    time = std::max(time, last.time);
    if (last.time == time) {
      if (!ctrlBreak && key != nullptr && last.keys.size() < MaxKeysPerInput) {
        last.keys.push_back(*key);
        stream.waiting.back().keys.push_back(*key);
        return time;
      }
      ++time;
    }
  }
  TimedKeys input{time, ctrlBreak, {}};
  if (key != nullptr) input.keys.push_back(*key);
  stream.sent.push_back(input);
  stream.waiting.push_back(std::move(input));
  return time;
}

void Lockstep::ClaimLocal(std::uint32_t time) {
  Stream& stream = streams_[Index(*localSide_)];
  stream.complete = std::max(stream.complete, time);
}

std::uint32_t Lockstep::LocalComplete() const {
  return streams_[Index(*localSide_)].complete;
}

void Lockstep::AddCheckpoint(const Checkpoint& checkpoint) {
  if (checkpoints_.size() == MaxCheckpointsPerMessage) checkpoints_.pop_front();
  checkpoints_.push_back(checkpoint);
}

std::vector<Inputs> Lockstep::TakeOutgoing() {
  std::vector<Inputs> messages;
  if (!localSide_) return messages;
  Stream& stream = streams_[Index(*localSide_)];
  // Sending an input closes its time: later keys come after it.
  if (stream.unsent < stream.sent.size())
    stream.complete = std::max(stream.complete, stream.sent.back().time);
  if (!Unsent() && checkpoints_.empty()) return messages;
  do {
    // A claim never goes back on one the relay holds.
    Inputs message{*localSide_, std::max(stream.complete, stream.sentComplete), {}, {}};
    while (stream.unsent < stream.sent.size() && message.inputs.size() < MaxInputsPerMessage)
      message.inputs.push_back(stream.sent[stream.unsent++]);
    if (stream.unsent < stream.sent.size()) message.completeTo = message.inputs.back().time;
    if (messages.empty()) message.checkpoints.assign(checkpoints_.begin(), checkpoints_.end());
    messages.push_back(std::move(message));
  } while (stream.unsent < stream.sent.size());
  checkpoints_.clear();
  stream.sentComplete = std::max(stream.sentComplete, stream.complete);
  return messages;
}

bool Lockstep::Unsent() const {
  if (!localSide_) return false;
  const Stream& stream = streams_[Index(*localSide_)];
  return stream.unsent < stream.sent.size() || stream.complete > stream.sentComplete;
}

bool Lockstep::InputsUnsent() const {
  if (!localSide_) return false;
  const Stream& stream = streams_[Index(*localSide_)];
  return stream.unsent < stream.sent.size();
}

std::uint32_t Lockstep::SentComplete() const {
  return localSide_ ? streams_[Index(*localSide_)].sentComplete : 0;
}

bool Lockstep::WithinBudget(Stream& stream, const std::vector<TimedKeys>& inputs) {
  for (const TimedKeys& input : inputs) {
    if (input.time <= stream.complete) continue;  // known already (a replay)
    const auto keys = static_cast<std::uint32_t>(input.keys.size()) + (input.ctrlBreak ? 1u : 0u);
    if (!stream.budget.Spend(input.time, keys)) return false;
  }
  return true;
}

void Lockstep::SentUpTo(std::uint32_t time) {
  Stream& stream = streams_[Index(*localSide_)];
  stream.unsent =
      static_cast<std::size_t>(std::find_if(stream.sent.begin(), stream.sent.end(),
                                            [&](const TimedKeys& input) { return input.time > time; }) -
                               stream.sent.begin());
  // If this side has completed further than this, the two values differ and TakeOutgoing repeats
  // the claim even with no input to resend.
  stream.sentComplete = time;
}

const char* Lockstep::AddRemote(const Inputs& inputs, bool replay) {
  const bool ownSide = localSide_ == inputs.side;
  if (ownSide && !replay) return "the other player sent this side's keys";
  Stream& stream = streams_[Index(inputs.side)];
  if (!ownSide && !WithinBudget(stream, inputs.inputs)) return "keys beyond what a person can type";
  if (replay) {
    // What is known already is skipped; this side's own inputs come back only to a machine
    // that lost them (a page loaded again). The relay holds those: nothing of them is kept
    // for sending again.
    for (const TimedKeys& input : inputs.inputs) {
      if (input.time <= stream.complete) continue;
      stream.waiting.push_back(input);
    }
    stream.complete = std::max(stream.complete, inputs.completeTo);
    if (ownSide) stream.sentComplete = std::max(stream.sentComplete, inputs.completeTo);
    return nullptr;
  }
  if (stream.complete == Final) return "keys after the other side's game ended";
  if (inputs.completeTo < stream.complete) return "a completion going back";
  if (!inputs.inputs.empty() && inputs.inputs.front().time <= stream.complete) return "keys in the past";
  if (stream.waiting.size() + inputs.inputs.size() > MaxWaitingInputs) return "too many keys ahead";
  stream.waiting.append(inputs.inputs.begin(), inputs.inputs.end());
  stream.complete = inputs.completeTo;
  return nullptr;
}

std::uint32_t Lockstep::CompleteTo() const {
  return std::min(streams_[0].complete, streams_[1].complete);
}

std::optional<std::uint32_t> Lockstep::EarliestWaiting() const {
  std::optional<std::uint32_t> earliest;
  for (const Stream& stream : streams_) {
    if (!stream.waiting.empty() && (!earliest || stream.waiting.front().time < *earliest))
      earliest = stream.waiting.front().time;
  }
  return earliest;
}

bool Lockstep::Releasable() const {
  const std::optional<std::uint32_t> earliest = EarliestWaiting();
  return earliest && *earliest <= CompleteTo();
}

std::vector<platform::TimedInput> Lockstep::Unconfirmed() const {
  std::vector<platform::TimedInput> merged;
  auto right = streams_[0].waiting.begin();
  auto left = streams_[1].waiting.begin();
  while (right != streams_[0].waiting.end() || left != streams_[1].waiting.end()) {
    // The right side's first at one time, as TakeReleased.
    const bool takeRight = left == streams_[1].waiting.end() ||
                           (right != streams_[0].waiting.end() && right->time <= left->time);
    const TimedKeys& input = takeRight ? *right++ : *left++;
    merged.push_back({input.time, input.ctrlBreak, input.keys});
  }
  return merged;
}

std::vector<platform::TimedInput> Lockstep::TakeReleased() {
  const std::uint32_t complete = CompleteTo();
  std::vector<platform::TimedInput> taken;
  for (;;) {
    Stream* next = nullptr;
    for (Stream& stream : streams_) {  // the right side's first at one time
      if (stream.waiting.empty() || stream.waiting.front().time > complete) continue;
      if (next == nullptr || stream.waiting.front().time < next->waiting.front().time) next = &stream;
    }
    if (next == nullptr) break;
    TimedKeys& input = next->waiting.front();
    taken.push_back({input.time, input.ctrlBreak, std::move(input.keys)});
    next->waiting.pop_front();
    if (follower_) follower_(taken.back());
  }
  return taken;
}

}  // namespace online
