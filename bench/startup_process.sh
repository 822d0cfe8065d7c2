#!/bin/sh
# Start-up of the program itself on a library of many products: the time from
# starting the process to its main window mapped on an X server (Xvfb), for
# several starts. The library is laid out by bench_startup.
#
#   bench/startup_process.sh BUILD_DIR [records] [starts]
#
# Needs Xvfb and xwininfo (Debian's xvfb and x11-utils).
set -eu
build=$(cd "$1" && pwd)
records=${2:-1000}
starts=${3:-5}
work=$(mktemp -d)
display=:$((50 + $$ % 50))

"$build/bench/bench_startup" "$records" 1 "$work" > /dev/null 2>&1
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
until xwininfo -display "$display" -root > /dev/null 2>&1; do sleep 0.05; done

echo "start-up of plumar to its shown window, library of $records records (ms)"
i=0
while [ "$i" -lt "$starts" ]; do
    begin=$(date +%s%N)
    DISPLAY=$display QT_LOGGING_RULES='*.debug=false' "$build/app/plumar" "$work/base" > /dev/null 2>&1 &
    program=$!
    until xwininfo -display "$display" -name PLUMAR 2> /dev/null | grep -q IsViewable; do sleep 0.002; done
    end=$(date +%s%N)
    echo "  start $i: $(( (end - begin) / 1000000 ))"
    kill "$program"
    wait "$program" 2> /dev/null || true
    i=$((i + 1))
done
