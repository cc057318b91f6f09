#pragma once
// What a process's memory holds, as Linux reports it in /proc/PID/smaps and smaps_rollup.
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace state_bench {

// The process's pages that no other process maps and that were written: for a kept copy,
// what the running copy has changed since the fork (the rest is still shared).
std::optional<std::uint64_t> PrivateDirtyBytes(pid_t process);

// The resident bytes of this process's private writable mappings (data, heap, stack,
// anonymous memory): what a copy of the whole process's state within the process would copy.
std::optional<std::uint64_t> PrivateWritableBytes();

}  // namespace state_bench
