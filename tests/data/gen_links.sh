#!/usr/bin/env bash
# Makes folders with Unix links back to an ancestor, for the walk under Wine
# (which shows such a link as a folder), into <outdir>/links:
#   gen_links.sh <outdir>
# one/d1/back leads to one; two/d1/d2 has back (to two) and up (to d1). The
# tests put their own tunes in the folders.
set -euo pipefail
dir=$1/links
mkdir -p "$dir/one/d1" "$dir/two/d1/d2"
[ -L "$dir/one/d1/back" ] || ln -s .. "$dir/one/d1/back"
[ -L "$dir/two/d1/d2/back" ] || ln -s ../.. "$dir/two/d1/d2/back"
[ -L "$dir/two/d1/d2/up" ] || ln -s .. "$dir/two/d1/d2/up"
