#!/bin/sh
# Start-up of the program itself on a library of many products: the time from
# starting the process to its main window mapped on an X server (Xvfb), for
# several starts. The library is laid out by bench_startup; the X server
# takes the first display that is free.
#
#   bench/startup_process.sh BUILD_DIR [records] [starts] [program]
#
# The program defaults to BUILD_DIR/app/plumar; another build's program can
# be timed on the same library. Needs Xvfb and xwininfo (Debian's xvfb and
# x11-utils).
set -eu
build=$(cd "$1" && pwd)
records=${2:-1000}
starts=${3:-5}
program=${4:-$build/app/plumar}
work=$(mktemp -d)

"$build/bench/bench_startup" "$records" 1 "$work" > /dev/null 2>&1
# Xvfb picks a display that is free and writes its number to the file once
# it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do
    kill -0 "$xvfb" 2> /dev/null || { echo "Xvfb did not start"; exit 1; }
    sleep 0.05
done
display=:$(tr -d '[:space:]' < "$work/display")
until xwininfo -display "$display" -root > /dev/null 2>&1; do sleep 0.05; done

echo "start-up of plumar to its shown window, library of $records records (ms)"
i=0
while [ "$i" -lt "$starts" ]; do
    begin=$(date +%s%N)
    DISPLAY=$display QT_LOGGING_RULES='*.debug=false' "$program" "$work/base" > /dev/null 2>&1 &
    pid=$!
    polls=0
    until xwininfo -display "$display" -name PLUMAR 2> /dev/null | grep -q IsViewable; do
        polls=$((polls + 1))
        if ! kill -0 "$pid" 2> /dev/null; then
            wait "$pid" && status=0 || status=$?
            echo "  start $i: ended with status $status before its window was shown"
            exit 1
        fi
        if [ "$polls" -gt 5000 ]; then
            echo "  start $i: no main window"
            kill "$pid"
            exit 1
        fi
        sleep 0.002
    done
    end=$(date +%s%N)
    echo "  start $i: $(( (end - begin) / 1000000 ))"
    kill "$pid"
    wait "$pid" 2> /dev/null || true
    i=$((i + 1))
done
