/*
 * Turns SDL's controller events into calls on sides_, naming each controller by its SDL instance
 * id. Start comes first, since SDL reports controllers only once that subsystem runs; Handle then
 * sorts the events. Attach and Detach keep the handles in open_ in step with what sides_ has been
 * told.
 */
#include "platform/live/LiveControllers.h"

#include <algorithm>

namespace platform::live {

using host::ControllerButton;

namespace {

// SDL's axis over its full deflection, as the shared rules count the stick.
constexpr double FullDeflection = 32767.0;

}  // namespace

bool LiveControllers::Start() {
  // SDL counts subsystem starts, so a repeated call must not add one; after a failure the next
  // call tries again.
  if (started_) return true;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

void LiveControllers::Handle(const SDL_Event& event, host::Nanoseconds now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Attach(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Detach(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, now);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Full travel down, 32767, gives 1.0; full travel up, -32768, lands just beyond -1.0.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        sides_.Stick(event.caxis.which, event.caxis.value / FullDeflection, now);
      break;
    case SDL_WINDOWEVENT:
      // SDL passes on no presses while the window is without the focus.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sides_.LetGoOfEverything();
      break;
    default:
      break;
  }
}

// An added event carries a device index, which shifts as devices come and go, while later events
// carry the instance id. A controller already in open_ is skipped, or its handle would be opened
// twice and closed once.
void LiveControllers::Attach(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(open_.begin(), open_.end(), [id](const Open& open) { return open.id == id; })) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  open_.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
  sides_.PlugIn(open_.back().id);
}

void LiveControllers::Detach(SDL_JoystickID id) {
  const auto found =
      std::find_if(open_.begin(), open_.end(), [id](const Open& open) { return open.id == id; });
  if (found == open_.end()) return;
  // The handle is closed first because erasing invalidates found.
  SDL_GameControllerClose(found->controller);
  open_.erase(found);
  sides_.PullOut(id);
}

void LiveControllers::Button(SDL_JoystickID id, std::uint8_t button, bool pressed, host::Nanoseconds now) {
  ControllerButton input;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      input = ControllerButton::Up;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      input = ControllerButton::Down;
      break;
    case SDL_CONTROLLER_BUTTON_A:
      input = ControllerButton::A;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      input = ControllerButton::B;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      input = ControllerButton::Start;
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      input = ControllerButton::Back;
      break;
    default:
      // Other buttons leave here, before the unset input could be read.
      return;
  }
  sides_.Button(id, input, pressed, now);
}

}  // namespace platform::live
