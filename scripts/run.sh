#!/usr/bin/env bash
# Installs what is missing, builds the project, writes the sample product
# files into "samples" under the ready base directory that the build lays
# out (and, when the base directory's "tlkParameter" holds no file yet, the
# synthetic CAI-2 sensor parameter files the level 1A samples need), and
# starts plumar on that base directory.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages

BUILD="$PLUMAR_ROOT/build"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMAR_BUILD_TESTS=OFF

BASE="$BUILD/base"
PARAMETERS="$BASE/tlkParameter"
if [ -n "$(ls -A "$PARAMETERS" 2>/dev/null)" ]; then
  # Parameter files of the user's own stay as they are.
  "$BUILD/tools/samples/plumar_samples" "$BASE/samples"
else
  "$BUILD/tools/samples/plumar_samples" "$BASE/samples" "$PARAMETERS"
fi
exec "$BUILD/app/plumar" "$BASE"
