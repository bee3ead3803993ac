#!/bin/sh
# Builds the fuzzers of the trip reader and of the GPX reader with clang, makes
# their seed corpora and runs each for a bounded time. Usage: fuzz/run.sh
# [SECONDS] (default 60, for each), from the repository's top folder. Exits non-zero when the fuzzer finds a crash; the
# input that crashed is left as crash-* in the build folder's fuzz/ folder.
set -eu
seconds=${1:-60}
build=${TRAK_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRAK_FUZZ=ON -DTRAK_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target trip_reader_fuzzer make_trip_corpus gpx_reader_fuzzer make_gpx_corpus
out=$(cd "$build/fuzz" && pwd)
"$out/make_trip_corpus" "$out/corpus"
# Absolute paths: the fuzzer works in a private folder of its own.
"$out/trip_reader_fuzzer" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"

"$out/make_gpx_corpus" "$out/gpx_corpus"
"$out/gpx_reader_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/gpx-" "$out/gpx_corpus"
