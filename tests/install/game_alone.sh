#!/usr/bin/env bash
# Configures and builds the game alone (no tests, no benchmarks) in DIR, the
# way a packager does, and checks that its default target made the game and
# no developer tool.
#   game_alone.sh SOURCE_DIR DIR [CMAKE_ARGS...]
set -euo pipefail
src=$1 dir=$2; shift 2

# Unoptimised: this build checks what is built and installed, not speed.
cmake -S "$src" -B "$dir" -DBUILD_TESTING=OFF -DWELL_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE= "$@" >/dev/null
# Programs left from an earlier run would hide one the default target makes now.
find "$dir" -maxdepth 1 -type f -executable -delete
jobs=${WELL_JOBS:-4}
[ "$jobs" -le 4 ] || jobs=4
cmake --build "$dir" --parallel "$jobs" >/dev/null

[ -x "$dir/well" ] || { echo "the default target did not make the game"; exit 1; }
extra=$(find "$dir" -maxdepth 1 -type f -executable ! -name well -printf '%f ')
[ -z "$extra" ] || { echo "the default target also made: $extra"; exit 1; }
echo "built the game alone in $dir"
