#include "bench/state/SharedFigures.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace state_bench {

SharedFigures& Shared() {
  // Mapped at the first call, which the conductor makes before its first fork.
  static SharedFigures* const figures = [] {
    void* block =
        mmap(nullptr, sizeof(SharedFigures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      std::perror("paletki-state-bench: mmap of the shared figures");
      std::exit(1);
    }
    return new (block) SharedFigures();
  }();
  return *figures;
}

}  // namespace state_bench
