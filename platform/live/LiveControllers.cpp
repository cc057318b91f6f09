#include "platform/live/LiveControllers.h"

namespace platform::live {

using host::ControllerButton;

bool LiveControllers::Start() {
  if (started_) return true;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

int LiveControllers::SlotOf(SDL_JoystickID id) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].controller && slots_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

void LiveControllers::Handle(const SDL_Event& event, host::Nanoseconds now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Attach(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Detach(event.cdevice.which);
      AttachWaiting();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const int slot = SlotOf(event.cbutton.which); slot >= 0) {
        const auto index = static_cast<std::size_t>(slot);
        Button(slots_[index], index, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, now);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const int slot = SlotOf(event.caxis.which);
          slot >= 0 && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const auto index = static_cast<std::size_t>(slot);
        Stick(slots_[index], index, event.caxis.value, now);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGoOfEverything();
      break;
    default:
      break;
  }
}

void LiveControllers::LetGoOfEverything() {
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    keys_.ControllerGone(index);
    slot.padUp = slot.padDown = slot.up = slot.down = false;
    slot.stick = 0;
  }
}

void LiveControllers::Attach(int deviceIndex) {
  // A controller taken up by AttachWaiting may still have its own event to come.
  if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
  for (Slot& slot : slots_) {
    if (slot.controller) continue;
    slot = Slot{};
    slot.controller = SDL_GameControllerOpen(deviceIndex);
    if (!slot.controller) return;
    slot.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller));
    return;
  }
}

void LiveControllers::Detach(SDL_JoystickID id) {
  const int found = SlotOf(id);
  if (found < 0) return;
  const auto index = static_cast<std::size_t>(found);
  keys_.ControllerGone(index);
  SDL_GameControllerClose(slots_[index].controller);
  slots_[index] = Slot{};
}

void LiveControllers::AttachWaiting() {
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) {
    if (SDL_IsGameController(device)) Attach(device);
  }
}

void LiveControllers::Button(Slot& slot, std::size_t index, std::uint8_t button, bool pressed,
                             host::Nanoseconds now) {
  ControllerButton pressedButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      slot.padUp = pressed;
      UpdateDirections(slot, index, now);
      return;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      slot.padDown = pressed;
      UpdateDirections(slot, index, now);
      return;
    case SDL_CONTROLLER_BUTTON_A:
      pressedButton = ControllerButton::A;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      pressedButton = ControllerButton::B;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      pressedButton = ControllerButton::Start;
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      pressedButton = ControllerButton::Back;
      break;
    default:
      return;
  }
  if (pressed) {
    keys_.ControllerDown(index, pressedButton, now);
  } else {
    keys_.ControllerUp(index, pressedButton);
  }
}

void LiveControllers::Stick(Slot& slot, std::size_t index, std::int16_t value, host::Nanoseconds now) {
  int stick = slot.stick;
  if (value <= -StickPressed) {
    stick = -1;
  } else if (value >= StickPressed) {
    stick = 1;
  } else if (value > -StickReleased && value < StickReleased) {
    stick = 0;
  } else if ((stick < 0 && value > 0) || (stick > 0 && value < 0)) {
    stick = 0;  // swung past the middle without resting there
  }
  if (stick == slot.stick) return;
  slot.stick = stick;
  UpdateDirections(slot, index, now);
}

void LiveControllers::UpdateDirections(Slot& slot, std::size_t index, host::Nanoseconds now) {
  // A direction is held by the pad or the stick; the keys hear only when that changes.
  const auto update = [&](bool& held, bool holding, ControllerButton direction) {
    if (holding == held) return;
    held = holding;
    if (holding) {
      keys_.ControllerDown(index, direction, now);
    } else {
      keys_.ControllerUp(index, direction);
    }
  };
  update(slot.up, slot.padUp || slot.stick < 0, ControllerButton::Up);
  update(slot.down, slot.padDown || slot.stick > 0, ControllerButton::Down);
}

}  // namespace platform::live
