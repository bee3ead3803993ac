#!/bin/bash
# CPU cost of a real program sitting in a real window: starts its own Xvfb,
# runs the program in a fresh copy of the program folder, lets it settle, then
# reads the process's user + system time (every thread, /proc/PID/stat) over
# the measured seconds. The X server's own time over the same seconds is
# printed beside it.
#
#   bench/program_cpu.sh PROGRAM_FOLDER [PROGRAM] [SECONDS] [SETTLE_SECONDS]
#   bench/program_cpu.sh build/program TRAKO.EXE 10 3
set -euo pipefail

folder=$(realpath "${1:?usage: $0 PROGRAM_FOLDER [PROGRAM] [SECONDS] [SETTLE_SECONDS]}")
program=${2:-TRAKO.EXE}
seconds=${3:-10}
settle=${4:-3}

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
# Every step of the clean-up runs whatever the one before it gave.
finish() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$program_pid" ] && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Ticks of user + system time of a whole process (fields 14 and 15 after the
# command name, which may hold spaces and is closed by the last ")").
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"

cp -r "$folder" "$work/program"
cd "$work/program"
DISPLAY=$display "./$program" >/dev/null 2>&1 &
program_pid=$!
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || { echo "$program ended before it was measured" >&2; exit 1; }

hz=$(getconf CLK_TCK)
program_before=$(cpu_ticks "$program_pid")
server_before=$(cpu_ticks "$xvfb_pid")
start=$(date +%s.%N)
sleep "$seconds"
program_after=$(cpu_ticks "$program_pid")
server_after=$(cpu_ticks "$xvfb_pid")
wall=$(echo "$(date +%s.%N) - $start" | bc -l)

percent() { echo "scale=2; 100 * ($1) / $hz / $wall" | bc -l; }
echo "$program over ${wall%.*} s: $(percent "$program_after - $program_before")% of one core" \
  "(X server: $(percent "$server_after - $server_before")%)"
