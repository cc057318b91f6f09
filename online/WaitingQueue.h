#pragma once
// A queue, first in first out, in one vector: what the lockstep holds back (a side's keys,
// this side's checkpoints), in the few ways it used std::deque and named as there.
// std::deque's code was 2.1 KB of the online build's wasm; the places taken out stay at
// the front until they are half the vector.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace online {

template <class Item>
class WaitingQueue {
 public:
  bool empty() const { return first_ == items_.size(); }
  std::size_t size() const { return items_.size() - first_; }
  Item& front() { return items_[first_]; }
  const Item& front() const { return items_[first_]; }
  Item& back() { return items_.back(); }
  auto begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(first_); }
  auto end() const { return items_.end(); }

  void push_back(const Item& item) { items_.push_back(item); }
  void push_back(Item&& item) { items_.push_back(std::move(item)); }
  template <class Iterator>
  void append(Iterator from, Iterator to) {
    items_.insert(items_.end(), from, to);
  }
  void clear() {
    items_.clear();
    first_ = 0;
  }
  void pop_front() {
    ++first_;
    if (first_ == items_.size()) {
      clear();
    } else if (first_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
  }

 private:
  std::vector<Item> items_;
  std::size_t first_ = 0;
};

}  // namespace online
