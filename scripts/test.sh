#!/usr/bin/env bash
# Installs what is missing, builds the project and runs every test; then
# builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them there. Any failure or sanitizer report fails the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages

BUILD="$PLUMAR_ROOT/build"
ASAN_BUILD="$PLUMAR_ROOT/build-asan"

build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS")

build_tree "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DPLUMAR_SANITIZE=ON -DPLUMAR_BUILD_BENCH=OFF
(cd "$ASAN_BUILD" && ctest --output-on-failure -j "$JOBS" -L asan)

echo "All tests passed."
