#!/usr/bin/env bash
# Makes the collection the reader benchmark reads: a handful of distinct
# tagged files per kind (MP3, WMA, FLAC, Ogg Vorbis, MP4/M4A) from Debian's
# encoders, copied under numbered names until each kind has its share.
#   make_reader_collection.sh <output-dir> [total-files, default 2000]
# Reruns with the same count do nothing. Sizes: MP3s of 3 to 5 MB so the
# frame count has real work; the other kinds mostly 0.5 to 3 MB.
set -euo pipefail
out=$1
total=${2:-2000}
per_kind=$((total / 5))
stamp="$out/.complete-$per_kind"
[ -e "$stamp" ] && exit 0

export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"/{mp3,wma,flac,ogg,mp4} "$work"/{mp3,wma,flac,ogg,mp4}

# wav <name> <seconds> <frequency>: stereo tone with some noise, so the
# lossless and VBR encoders have something to chew on.
wav() {
  ffmpeg -nostdin -v error -y -f lavfi \
    -i "aevalsrc=0.3*sin(2*PI*$3*t)+0.04*(random(0)-0.5)|0.3*sin(2*PI*$3*1.5*t)+0.04*(random(1)-0.5):s=44100:d=$2" \
    -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact "$work/$1.wav"
}
ff() { ffmpeg -nostdin -v error -y "$@"; }

echo "make_reader_collection: encoding into $out" >&2
ff -f lavfi -i testsrc=size=500x500:duration=1 -frames:v 1 -q:v 4 "$work/cover.jpg"
wav long 240 440
wav mid 150 330
wav short 60 550
wav lossless 20 660

# MP3: lame and ffmpeg, tagged by id3v2 and ffmpeg.
lame --quiet -b 128 "$work/long.wav" "$work/mp3/a.mp3"
id3v2 -1 -2 -t "Long Tone" -a "Bench Band" -A "Bench Album" -y 2001 -T 1/9 -g 17 "$work/mp3/a.mp3" >/dev/null
lame --quiet -b 192 "$work/mid.wav" "$work/b.mp3"
ff -i "$work/b.mp3" -c copy -id3v2_version 4 -write_id3v1 0 -metadata title="Mid Tone" -metadata artist="Bench Band" \
  -metadata genre="Electronic" "$work/mp3/b.mp3"
lame --quiet -V 2 "$work/long.wav" "$work/mp3/c.mp3"
id3v2 -1 -t "VBR Tone" -a Other -g 8 "$work/mp3/c.mp3" >/dev/null
# Untagged: at 224 kbit/s five frames still fit in the 4096 bytes the
# untagged-file check looks at (at 256 and up they do not).
lame --quiet -b 224 "$work/mid.wav" "$work/mp3/d.mp3"
lame --quiet -b 160 "$work/mid.wav" "$work/e.mp3"
ff -i "$work/e.mp3" -i "$work/cover.jpg" -map 0 -map 1 -c copy -id3v2_version 3 -metadata title="Covered Tone" \
  -metadata artist="Bench Band" -metadata album="Bench Album" -metadata track=5 "$work/mp3/e.mp3"

# WMA: ffmpeg's ASF muxer with its content and extended descriptors.
tags=(-metadata title="Windows Tone" -metadata artist="Bench Band" -metadata album="Bench Album"
      -metadata date=2004 -metadata track=3 -metadata genre=Jazz)
ff -i "$work/short.wav" -c:a wmav2 -b:a 128k "${tags[@]}" -f asf "$work/wma/a.wma"
ff -i "$work/short.wav" -c:a wmav2 -b:a 192k "${tags[@]}" -f asf "$work/wma/b.wma"
ff -i "$work/mid.wav" -c:a wmav1 -b:a 64k -metadata title="Old Tone" -f asf "$work/wma/c.wma"
ff -i "$work/short.wav" -c:a wmav2 -b:a 256k -f asf "$work/wma/d.wma"

# FLAC: flac and metaflac, one with a picture block, one with an ID3v1 tail.
flac -s -f -T TITLE="Lossless Tone" -T ARTIST="Bench Band" -T ALBUM="Bench Album" -T DATE=2003 \
  -T TRACKNUMBER=2 -T GENRE=Classical -o "$work/flac/a.flac" "$work/lossless.wav" 2>/dev/null
flac -s -f -8 -o "$work/flac/b.flac" "$work/lossless.wav" 2>/dev/null
metaflac --set-tag=TITLE="Pictured Tone" --set-tag=GENRE=Ambient --import-picture-from="$work/cover.jpg" \
  "$work/flac/b.flac"
flac -s -f -1 -o "$work/flac/c.flac" "$work/lossless.wav" 2>/dev/null
id3v2 -1 -t "Tailed Tone" -g 32 "$work/flac/c.flac" >/dev/null

# Ogg Vorbis: oggenc at a few qualities.
oggenc -Q -q 4 -t "Vorbis Tone" -a "Bench Band" -l "Bench Album" -d 2005 -N 4 -G Rock \
  -o "$work/ogg/a.ogg" "$work/short.wav"
oggenc -Q -q 2 -t "Long Vorbis" -o "$work/ogg/b.ogg" "$work/long.wav"
oggenc -Q -q 6 -o "$work/ogg/c.ogg" "$work/short.wav"

# MP4 and M4A: ffmpeg's AAC in the iPod (M4A) and MP4 muxers.
ff -i "$work/short.wav" -c:a aac -b:a 128k -metadata title="Apple Tone" -metadata artist="Bench Band" \
  -metadata album="Bench Album" -metadata date=2006 -metadata track=6/9 -metadata genre=Pop -f ipod "$work/mp4/a.m4a"
ff -i "$work/mp4/a.m4a" -i "$work/cover.jpg" -map 0 -map 1 -c copy -disposition:v attached_pic -f ipod \
  "$work/mp4/b.m4a"
ff -i "$work/short.wav" -c:a aac -b:a 160k -metadata title="Four Tone" -f mp4 -brand mp42 "$work/mp4/c.mp4"
ff -i "$work/long.wav" -c:a aac -b:a 64k -f mp4 -brand mp41 "$work/mp4/d.mp4"

# Copies under numbered names, the distinct files taken in turn.
for kind in mp3 wma flac ogg mp4; do
  sources=("$work/$kind"/*)
  for ((i = 0; i < per_kind; i++)); do
    src=${sources[$((i % ${#sources[@]}))]}
    ext=${src##*.}
    cp "$src" "$(printf '%s/%s/%04d - Bench Tune.%s' "$out" "$kind" "$i" "$ext")"
  done
done
touch "$stamp"
du -sh "$out"/* >&2
