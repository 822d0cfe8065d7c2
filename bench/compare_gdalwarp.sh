#!/bin/bash
# Registers one swath product (type 1, four bands, SIZE x SIZE pixels) with
# the project, as a process of its own into an empty library at the shipped
# product settings, and grids the same file with gdalwarp onto the same
# 0.1-degree global grid (its geolocation arrays, nearest sample, DEFLATE at
# level 9, the four bands in one run); prints the best wall time of each over
# RUNS runs and the ratio project / gdalwarp.
#
#   bench/compare_gdalwarp.sh BUILD_DIR [SIZE] [RUNS] [WORK_DIR]
#
# Needs gdalwarp (Debian: gdal-bin); without it only the project's time is
# printed. gdalwarp runs as a user would start it (one thread for the warp),
# and once more with every core (-multi -wo NUM_THREADS=ALL_CPUS). Over the
# global grid gdalwarp finds the source window of each output chunk from a
# sample of its points; the default sample misses a swath of a few degrees
# (the chunk is skipped and stays empty), so a dense one is asked for.
set -eu

build=${1:?usage: $0 BUILD_DIR [SIZE] [RUNS] [WORK_DIR]}
size=${2:-2000}
runs=${3:-3}
work=${4:-$(mktemp -d)}
bench="$build/bench/bench_registration"
[ -x "$bench" ] || { echo "no $bench: build the project first" >&2; exit 1; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

# A type-1 file name: the product type comes from it.
product="$work/TALIRTCAI201003050102123045_1BTRB0_0001.h5"
"$bench" --write "$size" "$product" 2>/dev/null

now() { date +%s%N; }
best() { sort -n | head -1; }
# CPU seconds (user + system) and peak resident memory (MB) of the last run,
# when GNU time is there: figures that hold also on a busy machine.
cpu_file="$work/cpu.txt"
timed() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -o "$cpu_file" -f "%U %S %M" "$@"
    else
        echo "0 0 0" > "$cpu_file"
        "$@"
    fi
}
cpu() { awk '{ printf "%.2f s CPU, peak %.0f MB", $1 + $2, $3 / 1024 }' "$cpu_file"; }

# The project: a fresh process and an empty library each run.
project_times=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$work/project"
    mkdir -p "$work/project"
    start=$(now)
    out=$(timed "$bench" --register "$product" "$work/project" 2>/dev/null)
    end=$(now)
    project_times+=($(((end - start) / 1000000)))
    peak=$(echo "$out" | awk '{print $2}')
done
project=$(printf '%s\n' "${project_times[@]}" | best)
echo "project registration, ${size} x ${size} x 4 bands: ${project} ms (best of ${runs}), peak ${peak} MB;" \
    "last run $(cpu)"

if ! command -v gdalwarp >/dev/null 2>&1; then
    echo "gdalwarp not installed (Debian: apt-get install gdal-bin): no comparison"
    exit 0
fi

# The four bands and the geolocation arrays as one virtual dataset.
vrt="$work/swath.vrt"
h5() { echo "HDF5:\"$product\"://$1"; }
{
    echo "<VRTDataset rasterXSize=\"$size\" rasterYSize=\"$size\">"
    echo "  <Metadata domain=\"GEOLOCATION\">"
    echo "    <MDI key=\"SRS\">GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]</MDI>"
    echo "    <MDI key=\"X_DATASET\">$(h5 Data/geolocation/longitude)</MDI><MDI key=\"X_BAND\">1</MDI>"
    echo "    <MDI key=\"Y_DATASET\">$(h5 Data/geolocation/latitude)</MDI><MDI key=\"Y_BAND\">1</MDI>"
    echo "    <MDI key=\"PIXEL_OFFSET\">0</MDI><MDI key=\"LINE_OFFSET\">0</MDI>"
    echo "    <MDI key=\"PIXEL_STEP\">1</MDI><MDI key=\"LINE_STEP\">1</MDI>"
    echo "  </Metadata>"
    for b in 1 2 3 4; do
        echo "  <VRTRasterBand dataType=\"Float32\" band=\"$b\"><NoDataValue>-9999</NoDataValue>"
        echo "    <SimpleSource><SourceFilename relativeToVRT=\"0\">$(h5 Data/radiance/band${b}Radiance)</SourceFilename>"
        echo "    <SourceBand>1</SourceBand></SimpleSource></VRTRasterBand>"
    done
    echo "</VRTDataset>"
} > "$vrt"

warp() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        rm -f "$work/gdal.tif"
        start=$(now)
        timed gdalwarp -q -geoloc -t_srs EPSG:4326 -te -180 -90 180 90 -ts 3600 1800 -r near -dstnodata -9999 \
            -ot Float32 -co COMPRESS=DEFLATE -co ZLEVEL=9 -wo SAMPLE_GRID=YES -wo SAMPLE_STEPS=200 "$@" \
            "$vrt" "$work/gdal.tif" >/dev/null 2>&1
        end=$(now)
        times+=($(((end - start) / 1000000)))
    done
    echo "$(printf '%s\n' "${times[@]}" | best) ms (last run $(cpu))"
}

single=$(warp)
multi=$(warp -multi -wo NUM_THREADS=ALL_CPUS)
ratio() { awk -v a="$1" -v b="${2%% *}" 'BEGIN { printf "%.2f", a / b }'; }
echo "gdalwarp: ${single}, best of ${runs}"
echo "gdalwarp with every core: ${multi}"
echo "ratio project / gdalwarp: $(ratio "$project" "$single"); against gdalwarp with every core: $(ratio "$project" "$multi")"
