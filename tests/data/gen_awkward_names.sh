#!/usr/bin/env bash
# Makes tunes whose names Windows reaches only through the "\\?\" form of a
# path, and names no Windows program can open, for the walk and the
# playlists under Wine: gen_awkward_names.sh <outdir>
# Written beside <outdir>, in awkward_names, as the reader tests walk all of
# <outdir>. openable/ holds names ending in a dot or a space and device
# names; unopenable/ holds Unix names with a character Windows refuses, and
# plain.mp3. Every tune is the same second of lame, tagged by id3v2 with
# its own title.
set -euo pipefail
dir=$(dirname "$1")/awkward_names
[ -e "$dir/complete" ] && exit 0
rm -rf "$dir"
mkdir -p "$dir/openable" "$dir/unopenable"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 1 \
  -fflags +bitexact -flags:a +bitexact "$work/tone.wav"
lame --quiet --noreplaygain -b 128 "$work/tone.wav" "$work/tone.mp3"

# tune <path under awkward_names> <title>
tune() {
  mkdir -p "$(dirname "$dir/$1")"
  cp "$work/tone.mp3" "$work/tagged.mp3"
  id3v2 --id3v2-only -t "$2" -a "Awkward" -g "Rock" "$work/tagged.mp3"
  mv "$work/tagged.mp3" "$dir/$1"
}

tune "openable/R.E.M./Losing My Religion.mp3" "Losing My Religion"
tune "openable/Takk.../08 Hoppípolla.mp3" "Hoppípolla"
tune "openable/CON/aux.mp3" "Aux"
tune "openable/nul.mp3" "Nul"
tune "openable/Space /tune.mp3" "In a folder ending in a space"
tune "openable/tune.mp3 " "Ending in a space"
tune "openable/com1.mp3" "Com1"
tune "unopenable/plain.mp3" "Plain"
tune "unopenable/what?.mp3" "Question mark"
tune "unopenable/a\"quote.mp3" "Quote"
tune "unopenable/back\\slash.mp3" "Backslash"
tune "unopenable/pipe|.mp3" "Pipe"
touch "$dir/complete"
