#!/usr/bin/env bash
# Configures the game alone (no tests, no benchmarks) in DIR, the way a
# packager does, and checks that its default target builds the game and
# nothing else: no command of `all` beyond those of `well` (nothing is built).
#   game_alone.sh SOURCE_DIR DIR [CMAKE_ARGS...]
set -euo pipefail
src=$1 dir=$2; shift 2

cmake -S "$src" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DWELL_BENCHMARKS=OFF "$@" >/dev/null
extra=$(comm -13 <(ninja -C "$dir" -t commands well | sort) <(ninja -C "$dir" -t commands all | sort) |
        grep -o ' -o [^ ]*' | sed 's/^ -o //' || true)
[ -z "$extra" ] || { echo "the default target builds more than the game:"; echo "$extra"; exit 1; }
echo "the default target builds the game alone"
