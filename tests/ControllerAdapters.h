#pragma once
// Game controllers through each host's adapter onto the shared controller rules, for tests
// that play the same scenarios over every one: SDL's virtual joysticks through the live
// host's LiveControllers, and states shaped as the Gamepad API gives them through the web
// host's BrowserGamepads. A test names what a player does (plugs in, presses, moves the
// stick, pulls out, leaves the window); each adapter does it its host's way.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "VirtualControllers.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/live/LiveControllers.h"
#include "platform/web/BrowserGamepads.h"

namespace controller_adapters {

using platform::host::Nanoseconds;

// A controller's buttons, a few of them no keys of the game.
enum class Pad { Up, Down, Left, A, B, Start, Back, X, Guide };

class Adapter {
 public:
  virtual ~Adapter() = default;
  // False when the host's controller support could not start.
  virtual bool Started() const = 0;
  // A new controller plugged in at `now`: its number (0 for the first, and so on).
  virtual int PlugIn(Nanoseconds now) = 0;
  virtual void PullOut(int pad, Nanoseconds now) = 0;
  virtual void Button(int pad, Pad button, bool pressed, Nanoseconds now) = 0;
  // The left stick's vertical position on SDL's scale, -32768 to 32767 (the Gamepad API's
  // is this over 32767).
  virtual void Stick(int pad, std::int16_t value, Nanoseconds now) = 0;
  // The window or page lost the focus.
  virtual void LoseFocus(Nanoseconds now) = 0;
  // The side's slot the controller plays, or -1.
  virtual int SlotOf(int pad) const = 0;
};

// SDL's virtual joysticks and the live host's adapter. Starts SDL's controller support,
// and ends it with the adapter.
class LiveAdapter : public Adapter {
 public:
  explicit LiveAdapter(platform::host::HostKeys& keys) : controllers_(keys) {
    virtual_controllers::KeepOffTheSessionBus();
    started_ = controllers_.Start();
  }
  ~LiveAdapter() override {
    pads_.clear();
    SDL_Quit();
  }

  bool Started() const override { return started_; }
  int PlugIn(Nanoseconds now) override {
    pads_.push_back(std::make_unique<virtual_controllers::VirtualController>());
    Pump(now);
    return static_cast<int>(pads_.size()) - 1;
  }
  void PullOut(int pad, Nanoseconds now) override {
    Of(pad).PullOut();
    Pump(now);
  }
  void Button(int pad, Pad button, bool pressed, Nanoseconds now) override {
    Of(pad).Button(SdlButton(button), pressed);
    Pump(now);
  }
  void Stick(int pad, std::int16_t value, Nanoseconds now) override {
    Of(pad).Axis(SDL_CONTROLLER_AXIS_LEFTY, value);
    Pump(now);
  }
  void Axis(int pad, SDL_GameControllerAxis axis, std::int16_t value, Nanoseconds now) {
    Of(pad).Axis(axis, value);
    Pump(now);
  }
  void LoseFocus(Nanoseconds now) override {
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    controllers_.Handle(focusLost, now);
  }
  int SlotOf(int pad) const override {
    return controllers_.SlotOf(pads_.at(static_cast<std::size_t>(pad))->Id());
  }

 private:
  static SDL_GameControllerButton SdlButton(Pad button) {
    switch (button) {
      case Pad::Up:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
      case Pad::Down:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
      case Pad::Left:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      case Pad::A:
        return SDL_CONTROLLER_BUTTON_A;
      case Pad::B:
        return SDL_CONTROLLER_BUTTON_B;
      case Pad::Start:
        return SDL_CONTROLLER_BUTTON_START;
      case Pad::Back:
        return SDL_CONTROLLER_BUTTON_BACK;
      case Pad::X:
        return SDL_CONTROLLER_BUTTON_X;
      case Pad::Guide:
        break;
    }
    return SDL_CONTROLLER_BUTTON_GUIDE;
  }
  virtual_controllers::VirtualController& Of(int pad) { return *pads_.at(static_cast<std::size_t>(pad)); }
  // Lets SDL see the virtual controllers' new state and hands its events over at `now`.
  void Pump(Nanoseconds now) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
      controllers_.Handle(event, now);
  }

  platform::live::LiveControllers controllers_;
  std::vector<std::unique_ptr<virtual_controllers::VirtualController>> pads_;
  bool started_ = false;
};

// The web host's adapter, handed the states a page reads from navigator.getGamepads() (the
// standard mapping): a gamepad takes the lowest free index, as browsers give them, and the
// page looks at every gamepad once a frame but not while it is without the focus.
class BrowserAdapter : public Adapter {
 public:
  explicit BrowserAdapter(platform::host::HostKeys& keys) : gamepads_(keys) {}

  bool Started() const override { return true; }
  int PlugIn(Nanoseconds now) override {
    std::size_t index = 0;
    while (index < states_.size() && states_[index].connected)
      ++index;
    states_.at(index) = {true, 0, 0};
    indices_.push_back(static_cast<int>(index));
    Look(now);
    return static_cast<int>(indices_.size()) - 1;
  }
  void PullOut(int pad, Nanoseconds now) override {
    State(pad) = {};
    Look(now);
  }
  void Button(int pad, Pad button, bool pressed, Nanoseconds now) override {
    const std::uint32_t bit = 1u << StandardIndex(button);
    State(pad).pressed = pressed ? State(pad).pressed | bit : State(pad).pressed & ~bit;
    Look(now);
  }
  void Stick(int pad, std::int16_t value, Nanoseconds now) override { StickAt(pad, value / 32767.0, now); }
  // The stick as the Gamepad API gives it, -1 to 1.
  void StickAt(int pad, double position, Nanoseconds now) {
    State(pad).stickY = position;
    Look(now);
  }
  void LoseFocus(Nanoseconds) override {
    gamepads_.LetGoOfEverything();
    focused_ = false;
  }
  int SlotOf(int pad) const override { return gamepads_.SlotOf(indices_.at(static_cast<std::size_t>(pad))); }

 private:
  // The standard mapping's button order.
  static int StandardIndex(Pad button) {
    switch (button) {
      case Pad::Up:
        return 12;
      case Pad::Down:
        return 13;
      case Pad::Left:
        return 14;
      case Pad::A:
        return 0;
      case Pad::B:
        return 1;
      case Pad::Start:
        return 9;
      case Pad::Back:
        return 8;
      case Pad::X:
        return 2;
      case Pad::Guide:
        break;
    }
    return 16;
  }
  platform::web::GamepadState& State(int pad) {
    return states_.at(static_cast<std::size_t>(indices_.at(pad)));
  }
  // The page's look at every gamepad; the page looks again once it has the focus back (the
  // next thing a player does comes after that).
  void Look(Nanoseconds now) {
    if (!focused_) {
      focused_ = true;
      for (std::size_t index = 0; index < states_.size(); ++index)
        gamepads_.Update(static_cast<int>(index), before_[index], now);
    }
    for (std::size_t index = 0; index < states_.size(); ++index)
      gamepads_.Update(static_cast<int>(index), states_[index], now);
    before_ = states_;
  }

  platform::web::BrowserGamepads gamepads_;
  std::array<platform::web::GamepadState, 4> states_{};
  std::array<platform::web::GamepadState, 4> before_{};
  std::vector<int> indices_;  // each pad's index
  bool focused_ = true;
};

enum class AdapterKind { Live, Browser };

inline std::string NameOf(AdapterKind kind) {
  return kind == AdapterKind::Live ? "Live" : "Browser";
}
inline void PrintTo(AdapterKind kind, std::ostream* out) {
  *out << NameOf(kind);
}

inline std::unique_ptr<Adapter> Make(AdapterKind kind, platform::host::HostKeys& keys) {
  if (kind == AdapterKind::Live) return std::make_unique<LiveAdapter>(keys);
  return std::make_unique<BrowserAdapter>(keys);
}

}  // namespace controller_adapters
