#!/usr/bin/env bash
# Installs what is missing, builds the project and starts plumar on the ready
# base directory that the build lays out.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages

BUILD="$PLUMAR_ROOT/build"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMAR_BUILD_TESTS=OFF

BASE="$BUILD/base"
mkdir -p "$BASE"
exec "$BUILD/app/plumar" "$BASE" "$@"
