#pragma once
// Game controllers without hardware: SDL's virtual joysticks, described as game controllers
// (SDL maps their buttons and axes in SDL's own order), plugged in and pulled out by the
// tests and the benchmarks. Needs SDL's controller support started; nothing here opens a
// window.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace virtual_controllers {

// Call before starting SDL's controller support. With a display named, SDL also talks to
// the desktop's session bus, which the tests do not need, and the bus library keeps memory
// of its own to the end of the process (the leak checker's business, not ours).
inline void KeepOffTheSessionBus() {
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Plugs in a virtual joystick with a game controller's buttons and axes; its device index,
// or a negative number (SDL_GetError says why).
inline int AttachVirtualController(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

class VirtualController {
 public:
  VirtualController() {
    const int device = AttachVirtualController("paletki test controller");
    if (device >= 0) joystick_ = SDL_JoystickOpen(device);
  }
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;
  ~VirtualController() { PullOut(); }

  bool PluggedIn() const { return joystick_ != nullptr; }
  SDL_JoystickID Id() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }

  // The new state is seen at SDL's next update of its joysticks (when events are pumped).
  void Button(SDL_GameControllerButton button, bool pressed) {
    SDL_JoystickSetVirtualButton(joystick_, button, pressed ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, std::int16_t value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }

  void PullOut() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == id) {
        SDL_JoystickDetachVirtual(device);
        break;
      }
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace virtual_controllers
