// peak-memory PROGRAM [ARGUMENT...]: runs the program, its output thrown away, and prints
// its peak resident memory in KiB, as the kernel counted it for that process alone; exits
// 1 when the program could not be run or did not end by itself. A process counts the
// memory of the one it was started from until it replaces itself with its program, so a
// large process (a test) that wants a program's own figure starts it through this small one.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak-memory PROGRAM [ARGUMENT...]\n");
    return 1;
  }
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0 || dup2(nowhere, STDERR_FILENO) < 0) _exit(127);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}
