#!/bin/bash
# Registers one swath product (type 1, four bands, SIZE x SIZE pixels) with
# the project, as a process of its own into an empty library at the shipped
# product settings, and grids the same file with gdalwarp onto the same
# 0.1-degree global grid (its geolocation arrays, nearest sample, DEFLATE at
# level 9, the four bands in one run). ROUNDS alternating rounds: each round
# runs the project, gdalwarp and gdalwarp with every core, in an order that
# turns by one place from round to round, so that a busy spell of the
# machine falls on each of them alike; a round's figure is the ratio of the
# project's wall time to gdalwarp's, and what is printed is the median of
# those ratios with the median wall time of each.
#
#   bench/compare_gdalwarp.sh BUILD_DIR [SIZE] [ROUNDS] [WORK_DIR]
#
# Needs gdalwarp (Debian: gdal-bin); without it only the project's time is
# printed. gdalwarp runs as a user would start it (one thread for the warp),
# and once more with every core (-multi -wo NUM_THREADS=ALL_CPUS). Over the
# global grid gdalwarp finds the source window of each output chunk from a
# sample of its points; the default sample misses a swath of a few degrees
# (the chunk is skipped and stays empty), so a dense one is asked for.
set -eu

build=${1:?usage: $0 BUILD_DIR [SIZE] [ROUNDS] [WORK_DIR]}
size=${2:-2000}
rounds=${3:-5}
work=${4:-$(mktemp -d)}
bench="$build/bench/bench_registration"
[ -x "$bench" ] || { echo "no $bench: build the project first" >&2; exit 1; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

# A type-1 file name: the product type comes from it.
product="$work/TALIRTCAI201003050102123045_1BTRB0_0001.h5"
"$bench" --write "$size" "$product" 2>/dev/null

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# CPU seconds (user + system) and peak resident memory (MB) of a run, when
# GNU time is there: figures that hold also on a busy machine.
timed() {
    local cpu_file=$1
    shift
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -o "$cpu_file" -f "%U %S %M" "$@"
    else
        echo "0 0 0" > "$cpu_file"
        "$@"
    fi
}
cpu() { awk '{ printf "%.2f s CPU, peak %.0f MB", $1 + $2, $3 / 1024 }' "$1"; }

# One run of each side: its wall time in ms on standard output.
project_run() {
    rm -rf "$work/project"
    mkdir -p "$work/project"
    local start end
    start=$(now)
    timed "$work/project.cpu" "$bench" --register "$product" "$work/project" > /dev/null 2>&1
    end=$(now)
    echo $(((end - start) / 1000000))
}

have_gdal=yes
command -v gdalwarp > /dev/null 2>&1 || have_gdal=no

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

# gdalwarp as a user would start it (one thread for the warp), or, with
# "multi", with every core; its wall time in ms.
warp_run() {
    local cpu_file="$work/gdal_$1.cpu" start end
    local extra=()
    [ "$1" = multi ] && extra=(-multi -wo NUM_THREADS=ALL_CPUS)
    rm -f "$work/gdal.tif"
    start=$(now)
    timed "$cpu_file" gdalwarp -q -geoloc -t_srs EPSG:4326 -te -180 -90 180 90 -ts 3600 1800 -r near \
        -dstnodata -9999 -ot Float32 -co COMPRESS=DEFLATE -co ZLEVEL=9 -wo SAMPLE_GRID=YES -wo SAMPLE_STEPS=200 \
        "${extra[@]}" "$vrt" "$work/gdal.tif" > /dev/null 2>&1
    end=$(now)
    echo $(((end - start) / 1000000))
}

echo "uptime before: $(uptime)"
sides=(project)
[ "$have_gdal" = yes ] && sides+=(single multi)
declare -A times
ratio_single=() ratio_multi=()
for ((round = 0; round < rounds; round++)); do
    declare -A now_ms=()
    for ((k = 0; k < ${#sides[@]}; k++)); do
        side=${sides[$(((k + round) % ${#sides[@]}))]}
        case $side in
        project) now_ms[$side]=$(project_run) ;;
        *) now_ms[$side]=$(warp_run "$side") ;;
        esac
        times[$side]+="${now_ms[$side]} "
    done
    if [ "$have_gdal" = yes ]; then
        ratio_single+=("$(awk -v a="${now_ms[project]}" -v b="${now_ms[single]}" 'BEGIN { printf "%.4f", a / b }')")
        ratio_multi+=("$(awk -v a="${now_ms[project]}" -v b="${now_ms[multi]}" 'BEGIN { printf "%.4f", a / b }')")
    fi
done
med() { printf '%s\n' $1 | median; }
echo "project registration, ${size} x ${size} x 4 bands, a process of its own into an empty library:" \
    "$(med "${times[project]}") ms (median of ${rounds} rounds); last run $(cpu "$work/project.cpu")"
if [ "$have_gdal" = no ]; then
    echo "gdalwarp not installed (Debian: apt-get install gdal-bin): no comparison"
    echo "uptime after: $(uptime)"
    exit 0
fi
echo "gdalwarp: $(med "${times[single]}") ms (median of ${rounds} rounds); last run $(cpu "$work/gdal_single.cpu")"
echo "gdalwarp with every core: $(med "${times[multi]}") ms (median); last run $(cpu "$work/gdal_multi.cpu")"
echo "ratio project / gdalwarp: $(printf '%s\n' "${ratio_single[@]}" | median | awk '{ printf "%.2f", $1 }');" \
    "against gdalwarp with every core: $(printf '%s\n' "${ratio_multi[@]}" | median | awk '{ printf "%.2f", $1 }')" \
    "(medians of the ratios of each round)"
echo "uptime after: $(uptime)"
