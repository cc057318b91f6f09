#include "platform/InputTimeline.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Thrown.h"

namespace platform {

std::optional<std::uint64_t> InputTimeline::NextTime() const {
  if (waiting_.empty()) return std::nullopt;
  return waiting_.front().time;
}

std::optional<std::uint64_t> InputTimeline::LastTime() const {
  if (waiting_.empty()) return std::nullopt;
  return waiting_.back().time;
}

void InputTimeline::Add(TimedInput input) {
  if (input.time < now_) {
    PALETKI_THROW(std::invalid_argument("input added at " + std::to_string(input.time) +
                                        " ms, before the clock's " + std::to_string(now_)));
  }
  auto place = waiting_.end();
  while (place != waiting_.begin() && std::prev(place)->time > input.time)
    --place;
  const auto added = waiting_.insert(place, std::move(input));
  if (observer_) observer_->InputAdded(*added);
}

std::optional<TimedInput> InputTimeline::TakeBackLast() {
  if (waiting_.empty()) return std::nullopt;
  std::optional<TimedInput> last = std::move(waiting_.back());
  waiting_.pop_back();
  return last;
}

void InputTimeline::DeliverDue() {
  while (!waiting_.empty() && waiting_.front().time <= now_) {
    const TimedInput input = std::move(waiting_.front());
    waiting_.pop_front();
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
  if (lastEmptyPoll_ == now_) return true;
  lastEmptyPoll_ = now_;
  return false;
}

}  // namespace platform
