#!/bin/sh
# Runs a command in an X server of its own (Xvfb, 1280 x 1024, 24 bits) on
# SDL's x11 driver: in_xvfb.sh [NAME=VALUE...] COMMAND [ARG...]. The server
# picks a free display number itself (-displayfd), so several can run at once.
set -eu

folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
finish() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$folder"
}
trap finish EXIT
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "in_xvfb.sh: Xvfb did not start: $(cat "$folder/log")" >&2; exit 1; }
  sleep 0.05
done
[ -s "$folder/display" ] || { echo "in_xvfb.sh: Xvfb gave no display number" >&2; exit 1; }

status=0
env DISPLAY=":$(cat "$folder/display")" SDL_VIDEODRIVER=x11 "$@" || status=$?
exit "$status"
