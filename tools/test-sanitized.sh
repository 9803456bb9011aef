#!/usr/bin/env bash
# Builds the native program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/asan and runs every test there.
# Any sanitizer report fails the test that caused it.
# Usage: tools/test-sanitized.sh [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export LC_ALL=C.UTF-8 TZ=UTC
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDROVEMARK_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build/asan -j2 --output-on-failure --timeout 600 "$@"
