#include "platform/posix/Signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace platform::posix {
namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t terminationDeferred = 0;
volatile std::sig_atomic_t terminating = 0;
volatile std::sig_atomic_t quitDeferred = 0;
volatile std::sig_atomic_t quitting = 0;

// How long a deferred termination may take before the signal ends the program anyway.
constexpr unsigned TerminationGraceSeconds = 1;

void OnInterrupt(int) {
  interrupted = 1;
}

// Only async-signal-safe calls here: the game may be anywhere, also mid-drawing.
void OnTerminate(int) {
  if (!terminationDeferred || terminating) _exit(0);
  terminating = 1;
  alarm(TerminationGraceSeconds);
}

void OnGraceOver(int) {
  _exit(quitting ? QuitExitCode : 0);
}

void OnQuit(int) {
  if (!quitDeferred || quitting) _exit(QuitExitCode);
  quitting = 1;
  alarm(TerminationGraceSeconds);
}

bool IgnoredAtStart(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a sleep that a signal cuts short returns, and the host looks again.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Install(SIGINT, OnInterrupt);
  Install(SIGTERM, OnTerminate);
  if (!IgnoredAtStart(SIGHUP)) Install(SIGHUP, OnTerminate);
  Install(SIGQUIT, OnQuit);
  // A reader that closed its end of stdout is no fault of the game: the write fails and is
  // let go, and the program ends with its own exit code, not by the signal.
  Install(SIGPIPE, SIG_IGN);
}

void DeferTermination() {
  Install(SIGALRM, OnGraceOver);
  terminationDeferred = 1;
}

void DeferQuit() {
  Install(SIGALRM, OnGraceOver);
  quitDeferred = 1;
}

bool TakeQuit() {
  return quitting != 0;
}

bool TakeTermination() {
  return terminating != 0;
}

bool TakeInterrupt() {
  if (!interrupted) return false;
  interrupted = 0;
  return true;
}

}  // namespace platform::posix
