#!/usr/bin/env bash
# Makes a tree deeper than the Unix path limit (4096 bytes) for the walk
# under Wine, which cannot open what lies past it: gen_deep_paths.sh <outdir>
# Written beside <outdir>, in deep_paths, as the reader tests walk all of
# <outdir> with calls that stop at that limit. short.mp3 at the top, then
# folders of 200 characters nested past the limit, each holding a tune of a
# 210-character name (so that in the deepest folder Wine lists, it lies past
# the limit); the files are the crafted tunes of tests/crafted_tunes.cpp.
set -euo pipefail
dir=$(dirname "$1")/deep_paths
[ -e "$dir/short.mp3" ] && exit 0
rm -rf "$dir"
mkdir -p "$dir"
segment=$(printf 's%.0s' $(seq 1 200))
tune=$(printf 't%.0s' $(seq 1 200))tune.mp3
(
  cd "$dir"
  for _ in $(seq 1 22); do
    mkdir "$segment"
    cd "$segment"
    printf 'TUNE|1|Ska|Bo' > "$tune"
  done
)
printf 'TUNE|1|Rock|Ann' > "$dir/short.mp3"
