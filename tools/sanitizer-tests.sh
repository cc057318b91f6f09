#!/usr/bin/env bash
# Builds the game and its GoogleTest tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (signed overflow included) in build-sanitize/, warnings counting as errors, and runs the
# tests there. Any report fails.
# The end-to-end tests are not run here: they need a real X server and the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
cmake -S . -B "$build" -DPALETKI_TESTS=ON -DPALETKI_SANITIZE=ON -DPALETKI_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki_tests
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
"$build/paletki_tests" --gtest_brief=1 "$@"
