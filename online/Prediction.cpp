/*
 * Keeps a game's timeline matched to the inputs now known by finding the first index where what
 * was fed and what is wanted part. Confirm only appends; the next Feed compares, then either
 * replaces the timeline's tail or returns a time to go back to. In that second case fed_ stays as
 * it was, until Restarted rebuilds it.
 */
#include "online/Prediction.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace online {
namespace {

bool Same(const platform::TimedInput& a, const platform::TimedInput& b) {
  // The sizes must match first: std::equal below reads as many of b's keys as a has.
  if (a.time != b.time || a.ctrlBreak != b.ctrlBreak || a.keys.size() != b.keys.size()) return false;
  return std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(),
                    [](const platform::Keystroke& x, const platform::Keystroke& y) {
                      return x.code == y.code && x.scanCode == y.scanCode && x.extended == y.extended;
                    });
}

}  // namespace

void Prediction::Confirm(std::vector<platform::TimedInput> inputs) {
  for (platform::TimedInput& input : inputs)
    confirmed_.push_back(std::move(input));
}

std::optional<std::uint64_t> Prediction::Feed(const std::vector<platform::TimedInput>& unconfirmed,
                                              std::uint64_t gameTime, platform::InputTimeline& timeline) {
  // Confirmed inputs are only appended and fed_ is never cut below same_, so this prefix needs no
  // second comparison.
  while (same_ < confirmed_.size() && same_ < fed_.size() && Same(confirmed_[same_], fed_[same_]))
    ++same_;
  const std::size_t wanted = confirmed_.size() + unconfirmed.size();
  std::size_t first = same_;
  while (first < fed_.size() && first < wanted && Same(fed_[first], Wanted(first, unconfirmed)))
    ++first;
  if (first == fed_.size() && first == wanted) return std::nullopt;
  // With 500 fed and 480, 500 wanted, changed is 480: at game time 490 that is returned, at 470
  // the 500 is taken back and both are added.
  std::uint64_t changed = std::numeric_limits<std::uint64_t>::max();
  if (first < fed_.size()) changed = fed_[first].time;
  if (first < wanted) changed = std::min(changed, Wanted(first, unconfirmed).time);
  if (changed <= gameTime) return changed;
  // Everything from there on is later than the game's clock: not delivered yet.
  for (std::size_t taken = first; taken < fed_.size(); ++taken)
    timeline.TakeBackLast();
  fed_.resize(first);
  for (std::size_t index = first; index < wanted; ++index) {
    fed_.push_back(Wanted(index, unconfirmed));
    timeline.Add(fed_.back());
  }
  return std::nullopt;
}

void Prediction::Restarted(const std::vector<platform::TimedInput>& unconfirmed,
                           platform::InputTimeline& timeline) {
  fed_ = confirmed_;
  fed_.insert(fed_.end(), unconfirmed.begin(), unconfirmed.end());
  same_ = confirmed_.size();
  for (const platform::TimedInput& input : fed_)
    timeline.Add(input);
}

}  // namespace online
