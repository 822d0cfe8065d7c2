#!/usr/bin/env bash
# Installs what is missing, builds the project, writes the sample product
# files into "samples" under the ready base directory that the build lays
# out, and starts plumar on that base directory.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages

BUILD="$PLUMAR_ROOT/build"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMAR_BUILD_TESTS=OFF

BASE="$BUILD/base"
"$BUILD/tools/samples/plumar_samples" "$BASE/samples"
exec "$BUILD/app/plumar" "$BASE"
