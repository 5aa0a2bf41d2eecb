#!/usr/bin/env bash
# Makes the test audio files with Debian's encoders and taggers:
#   generate.sh <output-dir>
# Runs every gen_*.sh beside it with the output folder; each one writes only
# what is missing, so a second run takes no time.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
status=0
for gen in "$here"/gen_*.sh; do
  [ -e "$gen" ] || continue
  bash "$gen" "$out" || { echo "generate: $(basename "$gen") failed" >&2; status=1; }
done
exit $status
