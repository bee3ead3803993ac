#!/bin/bash
# trakgpx on a long ride from the command line: makes a ride of POINTS points
# (make_long_ride, a point a second) and its picture in a temporary folder,
# then runs the real trakgpx on it in shape mode and in pace mode (--pace
# auto), each under /usr/bin/time -v, and prints the wall time and the peak
# memory (maximum resident set size) of each run with trakgpx's own summary
# line. Further options go to both runs.
#
#   bench/trakgpx_long_ride.sh BUILD_FOLDER [POINTS] [TRAKGPX OPTIONS...]
#   bench/trakgpx_long_ride.sh build 5000000
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_FOLDER [POINTS] [TRAKGPX OPTIONS...]}")
points=${2:-5000000}
shift $(($# < 2 ? $# : 2))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_long_ride" "$work/ride.gpx" "$work/MAP.EXE" "$points"
echo "ride: $points points, $(($(stat -c %s "$work/ride.gpx") / 1000000)) MB of GPX"

run() {
  local label=$1
  shift
  (cd "$work" && /usr/bin/time -v "$build/program/trakgpx" ride.gpx MAP.EXE RIDE.TRP "$@" "${extra[@]}") \
    >"$work/out" 2>"$work/err" || { cat "$work/err"; return 1; }
  local seconds memory
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/err")
  memory=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err")
  printf '%-12s %10s  %6d MB peak   %s\n' "$label" "$seconds" $((memory / 1024)) "$(cat "$work/out")"
}

extra=("$@")
run "shape"
run "pace auto" --pace auto
