#!/usr/bin/env bash
# Plays every phenomenon that a stage, the location's mask or the bag hosts, at
# its place, in the headless host, and writes the screenshots that show each:
#
#   tools/headless/phenomena_tour.sh OUT_DIR [SCRIPT...]
#
# Each script (default: tools/headless/phenomenon_*.txt) runs on a fresh copy
# of the tour's save (well_tour_save, see README.md here) and names in its head
# its length ("# frames N") and its screenshots ("# shot FRAME NAME [PATH]"),
# written as OUT_DIR/NAME.png. Builds the game and the save tool in build/
# when needed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 OUT_DIR [SCRIPT...]" >&2
  exit 2
fi
OUT=$1; shift
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$ROOT"/tools/headless/phenomenon_*.txt)
mkdir -p "$OUT"

cd "$ROOT"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DWELL_BENCHMARKS=OFF >/dev/null
fi
cmake --build build --parallel "${WELL_JOBS:-$(nproc 2>/dev/null || echo 4)}" --target well well_tour_save >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for s in "${scripts[@]}"; do
  name=$(basename "$s" .txt)
  frames=$(sed -n 's/^# frames \([0-9][0-9]*\).*/\1/p' "$s" | head -n1)
  if [ -z "$frames" ]; then
    echo "$name: no '# frames N' line in its head" >&2
    failed=1
    continue
  fi
  shots=()
  while read -r frame shot _; do
    shots+=(--screenshot "$frame:$OUT/$shot.png")
  done < <(sed -n 's/^# shot //p' "$s")
  store="$work/$name"
  ./build/well_tour_save "$store"
  if ./build/well --headless --frames "$frames" --store-dir "$store" --input "$s" "${shots[@]}"; then
    echo "$name: $((${#shots[@]} / 2)) screenshots in $OUT"
  else
    echo "$name: the run failed" >&2
    failed=1
  fi
done
exit $failed
