/*
 * Opens the benchmark's pipes, trims each party to its own ends and moves messages over them
 * whole. Each party has to drop the other's ends, because a read sees end of file only once no
 * process holds the write end. GiveUp sends its last report through WriteWhole.
 */
#include "bench/state/BenchPipes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/state/SharedFigures.h"

namespace state_bench {

namespace {

bool OpenPipe(Pipe& pipe) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  pipe.read = ends[0];
  pipe.write = ends[1];
  return true;
}

// The descriptor becomes -1, so closing the same end twice does nothing.
void Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

bool OpenPipes(BenchPipes& pipes) {
  return OpenPipe(pipes.report) && OpenPipe(pipes.go) && OpenPipe(pipes.wake);
}

void CloseGameEnds(BenchPipes& pipes) {
  Close(pipes.report.write);
  Close(pipes.go.read);
  Close(pipes.wake.read);
}

void CloseConductorEnds(BenchPipes& pipes) {
  Close(pipes.report.read);
  Close(pipes.go.write);
  Close(pipes.wake.write);
}

bool WriteWhole(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadWhole(int fd, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    // Zero is end of file: a message cut off in the middle counts as failed too.
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void GiveUp(int reportFd, const std::string& why) {
  char* problem = Shared().problem;
  if (problem[0] == '\0') {
    const std::string text = why + " (process " + std::to_string(getpid()) + ")";
    std::strncpy(problem, text.c_str(), ProblemLength - 1);
  }
  const Report report{Moment::GaveUp, getpid(), 0};
  WriteWhole(reportFd, &report, sizeof report);
  // _exit runs no exit handlers and flushes no stdio buffers, which a forked copy shares in
  // content with its parent.
  _exit(3);
}

}  // namespace state_bench
