#!/bin/sh
# Installs the Debian packages TRAK needs to build, run and test, as root or
# through sudo. Packages already installed are left as they are.
set -eu

packages="
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev libgif-dev libexpat1-dev
  libgdal-dev libsqlite3-dev libwebp-dev gdal-bin
  libgtest-dev libbenchmark-dev gpsbabel
  console-setup-linux hershey-fonts-data
  clang libclang-rt-dev
  xvfb xauth
  locales
  desktop-file-utils man-db file lintian
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libdeflate-dev ffmpeg pngcheck
  chromium nlohmann-json3-dev
"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run_as_root=""
elif command -v sudo >/dev/null 2>&1; then
  run_as_root="sudo"
else
  echo "setup: these packages are missing and neither root nor sudo is available:$missing" >&2
  exit 1
fi

echo "setup: installing$missing"
$run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
