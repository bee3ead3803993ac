#!/bin/sh
# The blink period of the editor's two text fields in a real window: runs
# TRAKO.EXE from a copy of the program folder under Xvfb, starts a new trip,
# opens the distance field (K) and then the note entry (W), and watches the
# cursor block of each for SECONDS with blink_probe, which prints every change
# of that point's colour. Prints the shown and hidden times, the mean cycle,
# and the editor's CPU time while it waited.
#
#   bench/measure_blink.sh BUILD_DIR [SECONDS]
#
# Needs the Debian packages xvfb, xauth and xdotool, which are for measuring
# only and no dependency of TRAK, and blink_probe (built when the X11
# headers are installed).
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-6}
probe=$build/bench/blink_probe
[ -x "$probe" ] || { echo "measure_blink: $probe is missing (libx11-dev)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "measure_blink: xdotool is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$build/program/." "$work/folder"

cat >"$work/session.sh" <<SESSION
#!/bin/sh
set -eu
cd "$work/folder"
./TRAKO.EXE >"$work/editor.out" 2>&1 &
editor=\$!
window=""
for i in \$(seq 50); do
  window=\$(xdotool search --name TRAKO 2>/dev/null | head -1 || true)
  [ -n "\$window" ] && break
  sleep 0.2
done
[ -n "\$window" ] || { echo "measure_blink: no editor window" >&2; exit 1; }
cpu() { awk '{ print \$14 + \$15 }' /proc/\$editor/stat; }
sleep 1
xdotool key --window \$window n; sleep 1
xdotool key --window \$window Return; sleep 2
# K opens the distance field at (226, 30) holding "0": the block stands on
# the cell after it. The command also moves the cursor 20 pixels left, so
# the note entry starts at (491, 383).
xdotool key --window \$window k; sleep 0.3
before=\$(cpu); "$probe" \$window 237 34 $seconds >"$work/line.txt"; after=\$(cpu)
echo \$((after - before)) >"$work/line.cpu"
xdotool key --window \$window Escape; sleep 0.5
xdotool key --window \$window w; sleep 0.3
before=\$(cpu); "$probe" \$window 494 386 $seconds >"$work/note.txt"; after=\$(cpu)
echo \$((after - before)) >"$work/note.cpu"
xdotool key --window \$window Escape; sleep 0.5
xdotool key --window \$window ctrl+F10; sleep 1
kill \$editor 2>/dev/null || true
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/session.sh"

ticks=$(getconf CLK_TCK)
for field in line note; do
  # Every change but the first and the last closes a whole phase.
  awk -v field="$field" -v cpu="$(cat "$work/$field.cpu")" -v ticks="$ticks" -v seconds="$seconds" '
    { time[NR] = $1; colour[NR] = $2 }
    END {
      for (i = 2; i < NR; i++) {
        length_ms = time[i + 1] - time[i]
        if (colour[i] == "0x000000") { off += length_ms; offs++ } else { on += length_ms; ons++ }
      }
      if (ons == 0 || offs == 0) { printf "%s field: no blinking seen\n", field; exit 1 }
      printf "%s field: shown %.0f ms, hidden %.0f ms, cycle %.0f ms; editor CPU %.1f%% of a core\n",
        field, on / ons, off / offs, on / ons + off / offs, 100 * cpu / ticks / seconds
    }' "$work/$field.txt"
done
