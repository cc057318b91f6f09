#pragma once
// The host console on a simulated machine, for online play's tests: its clock is the
// machine's, which moves only when the console waits, and each wait lets the machine do what
// is due by then (messages arriving, keys typed on it). Pictures are counted, not shown.
#include <string_view>

#include "platform/FrameBuffer.h"
#include "platform/VirtualConsole.h"
#include "platform/host/HostConsole.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace online_test {

class SimulatedMachine {
 public:
  virtual platform::host::Nanoseconds Now() = 0;
  // Moves the clock to `until`, or to the next thing due before it, and does what is due.
  virtual void WaitUntil(platform::host::Nanoseconds until) = 0;

 protected:
  ~SimulatedMachine() = default;
};

class SimulatedMachineConsole final : public platform::host::HostConsole {
 public:
  SimulatedMachineConsole(SimulatedMachine& machine, const platform::FrameBuffer& screen)
      : HostConsole(screen, 0), machine_(machine) {}

  // The machine's keyboard.
  platform::host::HostKeys& Input() { return Keys(); }
  int Shown() const { return shown_; }

  bool OpenDisplay() override {
    RequestRedisplay();
    return true;
  }
  void Write(std::string_view) override {}
  [[noreturn]] void EndProgram(int exitCode) override {
    EndShared(exitCode);
    throw platform::ProgramEnded{exitCode};
  }

 protected:
  platform::host::Nanoseconds Now() override { return machine_.Now(); }
  // (What arrived is taken in by the room's own look, at every service.)
  void HandleEvents() override {}
  bool DisplayOpen() const override { return true; }
  void WaitForEvent(platform::host::Nanoseconds until) override { machine_.WaitUntil(until); }
  void SleepUntil(platform::host::Nanoseconds deadline) override { machine_.WaitUntil(deadline); }
  bool ShowPicture(const platform::FrameBuffer&, bool) override {
    ++shown_;
    return true;
  }

 private:
  SimulatedMachine& machine_;
  int shown_ = 0;
};

}  // namespace online_test
