#!/usr/bin/env bash
# Makes a collection of many small real audio files, as a first scan of a
# large library meets them at its cheapest: a handful of short tagged files
# per kind (MP3 from lame with its Info or Xing header, FLAC, Ogg Vorbis, M4A,
# WMA) from Debian's encoders, copied under numbered names into folders of 500.
#   make_small_collection.sh <output-dir> [files, default 100000]
# Reruns with the same count do nothing.
set -euo pipefail
out=$1
total=${2:-100000}
stamp="$out/.complete-$total"
[ -e "$stamp" ] && exit 0

export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out" "$work/src"
ff() { ffmpeg -nostdin -v error -y "$@"; }
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 2 -c:a pcm_s16le "$work/tone.wav"

s=$work/src
lame --quiet -b 32 --tt "Small Tone" --ta "Small Band" --tl "Small Album" --ty 2001 --tn 3 --tg Rock \
  --add-id3v2 "$work/tone.wav" "$s/a.mp3"
lame --quiet -V 6 --tt "Small VBR" --ta "Other Band" --tg Jazz --id3v1-only "$work/tone.wav" "$s/b.mp3"
flac -s -f -T TITLE="Small Lossless" -T ARTIST="Small Band" -T GENRE=Classical -o "$s/c.flac" "$work/tone.wav" 2>/dev/null
oggenc -Q -q 0 -t "Small Vorbis" -a "Small Band" -G Ambient -o "$s/d.ogg" "$work/tone.wav"
ff -i "$work/tone.wav" -c:a aac -b:a 32k -metadata title="Small Apple" -metadata artist="Small Band" \
  -metadata genre=Pop -f ipod "$s/e.m4a"
ff -i "$work/tone.wav" -c:a wmav2 -b:a 32k -metadata title="Small Windows" -metadata artist="Other Band" \
  -metadata genre=Jazz -f asf "$s/f.wma"

python3 - "$s" "$out" "$total" <<'PY'
import os, sys
src, out, total = sys.argv[1], sys.argv[2], int(sys.argv[3])
sources = [(os.path.splitext(n)[1], open(os.path.join(src, n), "rb").read()) for n in sorted(os.listdir(src))]
for i in range(total):
    folder = os.path.join(out, "album%03d" % (i // 500))
    if i % 500 == 0:
        os.makedirs(folder)
    ext, data = sources[i % len(sources)]
    with open(os.path.join(folder, "%06d - Small Tune%s" % (i, ext)), "wb") as f:
        f.write(data)
PY
touch "$stamp"
ls -l "$s" >&2
du -sh "$out" >&2
