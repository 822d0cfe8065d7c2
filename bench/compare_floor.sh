#!/bin/bash
# Registration against its floor, whole processes in alternating rounds:
#
# - a type-1 swath (four bands, SIZE x SIZE pixels, the shipped product
#   settings) registered by the project (bench_registration --register, by
#   link into an empty library) against floor_registration, the least work
#   that writes the same band image files; the band files of both are
#   checked to be byte for byte the same;
# - the CAI-2 level 1A forward sample (as plumar_samples writes it, with its
#   synthetic sensor parameter files) against a level 1B product of the same
#   scene size (both views of the level 1A fine bands' size, at their
#   geolocated positions), both registered by the project.
#
# Each round runs both programs of a pair, the first one first in odd rounds
# and second in even ones; a round's figure is the ratio of the two wall
# times, and what is printed is the median of those ratios with the median
# time of each side. Run it on a quiet machine; `uptime` is printed before
# and after.
#
#   bench/compare_floor.sh BUILD_DIR [SIZES] [ROUNDS] [WORK_DIR]
#
# SIZES defaults to "2000 4000", ROUNDS to 9.
set -eu

build=$(cd "${1:?usage: $0 BUILD_DIR [SIZES] [ROUNDS] [WORK_DIR]}" && pwd)
sizes=${2:-2000 4000}
rounds=${3:-9}
work=${4:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
reg="$build/bench/bench_registration"
floor="$build/bench/floor_registration"
cai2="$build/bench/bench_cai2_products"
samples="$build/tools/samples/plumar_samples"
for p in "$reg" "$floor" "$cai2" "$samples"; do
    [ -x "$p" ] || { echo "no $p: build the project first" >&2; exit 1; }
done

now() { date +%s%N; }
# Wall time in ms of one command, its output thrown away; fails with it.
wall() {
    local start end
    start=$(now)
    "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    end=$(now)
    echo $(((end - start) / 1000000))
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Alternating rounds of two commands given as the names of two shell
# functions; prints "median A ms, median B ms, median A/B".
rounds() {
    local a=$1 b=$2 ta tb i
    local times_a=() times_b=() ratios=()
    for ((i = 1; i <= rounds; i++)); do
        if ((i % 2)); then
            ta=$($a); tb=$($b)
        else
            tb=$($b); ta=$($a)
        fi
        times_a+=("$ta"); times_b+=("$tb")
        ratios+=("$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f", x / y }')")
    done
    echo "$(printf '%s\n' "${times_a[@]}" | median) ms, $(printf '%s\n' "${times_b[@]}" | median) ms," \
        "ratio $(printf '%s\n' "${ratios[@]}" | median | awk '{ printf "%.2f", $1 }') (median of $rounds rounds;" \
        "ratios $(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ printf "%.2f ", $1 }' | sed 's/ $//'))"
}

echo "uptime before: $(uptime)"
echo "$(nproc) cores; $rounds rounds per comparison"

for size in $sizes; do
    dir="$work/t1_$size"
    rm -rf "$dir"
    mkdir -p "$dir/floor"
    product="$dir/TALIRTCAI201003050102123045_1BTRB0_0001.h5"
    "$reg" --write "$size" "$product" > /dev/null 2>&1
    project_run() {
        rm -rf "$dir/project"
        wall "$reg" --register "$product" "$dir/project"
    }
    floor_run() {
        rm -f "$dir/floor"/band*_image.bin
        wall "$floor" "$product" "$dir/floor"
    }
    echo "type-1 swath ${size} x ${size}, four bands: project, floor: $(rounds project_run floor_run)"
    same=yes
    for b in 1 2 3 4; do
        cmp -s "$dir/project"/lib/*/*/*/*/band${b}_image.bin "$dir/floor/band${b}_image.bin" || same=no
    done
    echo "  band files of project and floor byte for byte the same: $same"
    [ "$same" = yes ] || exit 1
done

dir="$work/cai2"
rm -rf "$dir"
mkdir -p "$dir"
"$samples" "$dir/samples" "$dir/param" > /dev/null
level1a=$(ls "$dir"/samples/TALIR2XCAI2*_1A*F_*C1AF.h5)
level1b="$dir/TALIR2XCAI220190603_1B0031004000C_CL1B.h5"
"$cai2" --write-l1b-of "$level1a" "$dir/param" "$level1b" > /dev/null 2>&1
level1a_run() {
    rm -rf "$dir/a"
    wall "$cai2" --register "$level1a" "$dir/a" --param "$dir/param"
}
level1b_run() {
    rm -rf "$dir/b"
    wall "$cai2" --register "$level1b" "$dir/b" --param "$dir/param"
}
echo "CAI-2 level 1A forward sample, level 1B of the same scene size: $(rounds level1a_run level1b_run)"
echo "uptime after: $(uptime)"
