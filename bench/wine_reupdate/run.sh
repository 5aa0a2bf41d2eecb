#!/usr/bin/env bash
# The first update and the re-update of an unchanged collection under Wine
# against their floor, in one run: makes <files> files under /dev/shm, times
# the floor program (list every folder, open and close every file), then the
# first update and the re-update with each helper count in turn, and prints
# each against the floor.
#   bench/wine_reupdate/run.sh [windows build folder] [files] [stand-in|real] [helper counts, e.g. 0,7]
# stand-in: tiny crafted files read by a stand-in reader; real: small real
# audio files (bench/make_small_collection.sh) read by the real readers.
# The build folder (default build/win32) must hold wine_reupdate.exe and
# wine_reupdate_floor.exe (cmake --build build/win32 --target wine_reupdate wine_reupdate_floor).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build/win32}" && pwd)
files=${2:-100000}
kind=${3:-real}
helpers=${4:-}
root=/dev/shm/corvinel-wine-reupdate-$$
logs=$root-logs
trap 'rm -rf "$root" "$logs"' EXIT

if [ "$kind" = real ]; then
  "$source_dir/bench/make_small_collection.sh" "$root" "$files" 2>/dev/null
else
  # Folders of 500 files, as the native benchmark makes them.
  python3 - "$root" "$files" <<'PY'
import os, sys
root, files = sys.argv[1], int(sys.argv[2])
for i in range(files):
    folder = os.path.join(root, "album%d" % (i // 500))
    if i % 500 == 0:
        os.makedirs(folder)
    with open(os.path.join(folder, "track%d.mp3" % i), "w") as f:
        f.write("TUNE|1|Genre %d|Artist %d" % (i % 250, i // 8))
PY
fi
mkdir -p "$logs"
wine_path() { local p=${1//\//\\}; echo "Z:$p"; }
run() { WINE_RUN_SECONDS=${WINE_RUN_SECONDS:-3600} nice -n 19 "$source_dir/cmake/wine-run" "$build/wineprefix" "$@"; }

floor_out=$(run "$build/wine_reupdate_floor.exe" "$(wine_path "$root")" | tr -d '\r')
echo "$floor_out"
update_out=$(run "$build/wine_reupdate.exe" "$(wine_path "$root")" "$(wine_path "$logs")" "$kind" $helpers | tr -d '\r')
echo "$update_out"
floor_ms=$(sed -n 's/^floor: .* \([0-9]*\) ms$/\1/p' <<<"$floor_out")
echo
echo "$update_out" | sed -n 's/^\([^:]*\): .* \([0-9]*\) ms, .*$/\1|\2/p' | while IFS='|' read -r name ms; do
  awk -v n="$name" -v m="$ms" -v f="$floor_ms" 'BEGIN { printf "%-32s %8d ms  x%.2f the floor (%d ms)\n", n, m, m / f, f }'
done
