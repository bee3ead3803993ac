#!/bin/sh
# trakpic next to ImageMagick's resize, Floyd-Steinberg dither and remap to the
# same palette, on the sample photo at 1024 x 768 and 4000 x 3000 (PNG and
# JPEG, and at 4000 x 3000 also interlaced PNG and progressive JPEG): wall time (best of RUNS), peak memory (maximum resident set, from
# /usr/bin/time -v) and colour error (colour_error: blurred RMS difference
# from the exact area average, in 8-bit levels).
#
#   bench/compare_with_imagemagick.sh BUILD_DIR [RUNS] [TRAKPIC]
#
# Needs the Debian packages imagemagick and time, which are for measuring only
# and no dependency of TRAK. TRAKPIC defaults to BUILD_DIR/program/trakpic.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-5}
trakpic=${3:-$build/program/trakpic}
palette_file=$build/program/TRAKO.PAL
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The palette as a 16 x 16 PNG for -remap: each 6-bit value v shown as v*4 + v/16.
od -An -v -tu1 "$palette_file" | tr -s ' ' '\n' | sed '/^$/d' |
  awk 'BEGIN { print "P3"; print "16 16"; print "255" } { printf "%d\n", $1 * 4 + int($1 / 16) }' >"$work/palette.ppm"
convert "$work/palette.ppm" "$work/palette.png"

# best wall seconds and largest peak kilobytes of RUNS runs of a command
measure() {
  best=""
  peak=0
  i=0
  while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
    read -r seconds kilobytes <"$work/time"
    best=$(echo "$seconds $best" | awk '{ if ($2 == "" || $1 < $2) print $1; else print $2 }')
    [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    i=$((i + 1))
  done
  echo "$best $peak"
}

printf '%-22s %10s %9s %7s   %10s %9s %7s   %7s\n' picture "trakpic s" "MB" error "convert s" "MB" error speedup
for case in 1024:768:png 1024:768:jpg 4000:3000:png 4000:3000:jpg 4000:3000:png:interlaced 4000:3000:jpg:progressive; do
  IFS=: read -r width height kind variant <<CASE
$case
CASE
  picture="$work/photo_$width$variant.$kind"
  "$build/bench/make_sample_photo" "$width" "$height" "$picture" ${variant:+--$variant}
  set -- $(measure "$trakpic" "$picture" "$work/PHOTO.EXE" --palette "$palette_file")
  ours_s=$1 ours_kb=$2
  # the preview (its PNG encoding is not timed) for the colour error
  "$trakpic" "$picture" "$work/PHOTO.EXE" --palette "$palette_file" --preview "$work/ours.png" >/dev/null
  set -- $(measure convert "$picture" -resize '1024x768!' -dither FloydSteinberg -remap "$work/palette.png" "$work/theirs.png")
  theirs_s=$1 theirs_kb=$2
  ours_e=$("$build/bench/colour_error" "$picture" "$work/ours.png")
  theirs_e=$("$build/bench/colour_error" "$picture" "$work/theirs.png")
  awk -v p="${width}x$height $kind${variant:+ $variant}" -v a="$ours_s" -v b="$ours_kb" -v c="$ours_e" -v d="$theirs_s" -v e="$theirs_kb" -v f="$theirs_e" \
    'BEGIN { printf "%-22s %10.3f %9.1f %7.2f   %10.3f %9.1f %7.2f   %6.1fx\n", p, a, b / 1024, c, d, e / 1024, f, d / a }'
done
