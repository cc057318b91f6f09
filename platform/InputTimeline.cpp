/*
 * Keeps timed inputs sorted in one vector and types them into the console as the game clock
 * reaches them. Add places an input by its time; AdvanceTo moves the clock, then DeliverDue hands
 * over what is due. Entries before first_ are already delivered and moved from, so reading and
 * inserting start at first_.
 */
#include "platform/InputTimeline.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Thrown.h"

namespace platform {

std::optional<std::uint64_t> InputTimeline::NextTime() const {
  if (Empty()) return std::nullopt;
  return waiting_[first_].time;
}

std::optional<std::uint64_t> InputTimeline::LastTime() const {
  if (Empty()) return std::nullopt;
  return waiting_.back().time;
}

void InputTimeline::Add(TimedInput input) {
  if (input.time < now_) {
    PALETKI_THROW(std::invalid_argument("input added at " + std::to_string(input.time) +
                                        " ms, before the clock's " + std::to_string(now_)));
  }
  auto place = waiting_.end();
  const auto first = waiting_.begin() + static_cast<std::ptrdiff_t>(first_);
  // The search stops behind an equal time, so 20 added to 10, 20, 30 lands just before the 30.
  while (place != first && std::prev(place)->time > input.time)
    --place;
  const auto added = waiting_.insert(place, std::move(input));
  if (observer_) observer_->InputAdded(*added);
}

std::optional<TimedInput> InputTimeline::TakeBackLast() {
  if (Empty()) return std::nullopt;
  std::optional<TimedInput> last = std::move(waiting_.back());
  waiting_.pop_back();
  return last;
}

void InputTimeline::Restart() {
  waiting_.clear();
  first_ = 0;
  now_ = 0;
  lastEmptyPoll_.reset();
}

void InputTimeline::DeliverDue() {
  while (!Empty() && waiting_[first_].time <= now_) {
    // Taken out before the console and the observer are called, so an input added from there finds
    // the queue consistent.
    const TimedInput input = std::move(waiting_[first_]);
    ++first_;
    if (first_ == waiting_.size()) {
      waiting_.clear();
      first_ = 0;
    } else if (first_ > waiting_.size() / 2) {
      waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    if (input.ctrlBreak) console_.TypeBreak();
    std::size_t dropped = 0;
    for (const Keystroke& key : input.keys) {
      if (!console_.TypeKey(key)) ++dropped;
    }
    if (observer_) observer_->InputDelivered(input, dropped);
  }
}

void InputTimeline::AdvanceTo(std::uint64_t time) {
  if (time > now_) now_ = time;
  DeliverDue();
}

bool InputTimeline::SpinningPoll() {
  // With the clock at 50, the first empty poll gives false and the second true.
  if (lastEmptyPoll_ == now_) return true;
  lastEmptyPoll_ = now_;
  return false;
}

}  // namespace platform
