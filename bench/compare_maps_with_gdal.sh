#!/bin/sh
# trakpic on maps beside GDAL's own resampling of the same job, with peak
# memory: a 10000 x 10000 GeoTIFF in UTM zone 34N (deflate, tiled) and an
# MBTiles file of one zoom level, of which the bounds take about 2,000 tiles.
#   bench/compare_maps_with_gdal.sh BUILD_DIR [RUNS]
# Needs gdal-bin, sqlite3 and python3. Made from the demo map (the build's
# demo/pictures/krajina-utm.tif); prints the best time of RUNS (3) for each.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trakpic="$build/program/trakpic"
map="$build/demo/pictures/krajina-utm.tif"
bounds="48.53,18.92,48.67,19.20"  # south, west, north, east

gdal_translate -q -outsize 10000 10000 -r bilinear -co TILED=YES -co COMPRESS=DEFLATE "$map" "$work/big.tif"
gdal_translate -q -of MBTiles -co TILE_FORMAT=JPEG "$work/big.tif" "$work/big.mbtiles"
zoom=$(sqlite3 "$work/big.mbtiles" "SELECT max(zoom_level) FROM tiles")
echo "GeoTIFF: 10000 x 10000, $(du -m "$work/big.tif" | cut -f1) MB; MBTiles: zoom $zoom," \
  "$(sqlite3 "$work/big.mbtiles" "SELECT count(*) FROM tiles") tiles, $(du -m "$work/big.mbtiles" | cut -f1) MB"

# best_of NAME COMMAND...: the least wall time and its peak memory.
best_of() {
  name=$1
  shift
  best=""
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r seconds kilobytes <"$work/time"
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds peak=$kilobytes; fi
  done
  printf '%-44s %6s s %7.1f MB\n' "$name" "$best" "$(echo "$peak / 1024" | bc -l)"
}

cd "$work"
best_of "trakpic big.tif" "$trakpic" big.tif B.EXE
best_of "gdal_translate -outsize 1024 768 big.tif" gdal_translate -q -outsize 1024 768 big.tif g.tif
best_of "gdal_translate ... -r average big.tif" gdal_translate -q -outsize 1024 768 -r average big.tif g.tif
south=${bounds%%,*}; rest=${bounds#*,}; west=${rest%%,*}; rest=${rest#*,}; north=${rest%%,*}; east=${rest#*,}
covered=$(python3 -c "
import math
n = 2 ** $zoom
column = lambda longitude: int((longitude + 180) / 360 * n)
row = lambda latitude: int((1 - math.asinh(math.tan(math.radians(latitude))) / math.pi) / 2 * n)
print((column($east) - column($west) + 1) * (row($south) - row($north) + 1))")
echo "The bounds $bounds take $covered tiles at zoom $zoom"
best_of "trakpic --tiles big.mbtiles" "$trakpic" --tiles big.mbtiles --bounds "$bounds" T.EXE
best_of "gdal_translate -outsize 1024 768 -projwin" gdal_translate -q -outsize 1024 768 -projwin_srs EPSG:4326 \
  -projwin "$west" "$north" "$east" "$south" big.mbtiles g.tif
