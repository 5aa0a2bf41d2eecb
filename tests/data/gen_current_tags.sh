#!/usr/bin/env bash
# Makes files tagged the way today's taggers tag them, into <outdir>/current:
#   gen_current_tags.sh <outdir>
# ffmpeg's ID3v2.4 (UTF-8 text, the date in TDRC, a bare genre number),
# flac and oggenc with an ALBUM comment, ffmpeg's M4A with the text genre in
# its own item; every title, artist and album holds non-ASCII letters.
# Writes only what is missing.
set -euo pipefail
dir=$1/current
mkdir -p "$dir"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sine=(-f lavfi -i sine=frequency=440:duration=1.5)

# make <name> <command...>: the command writes $work/<name>, which is then moved into place.
make() {
  local name=$1; shift
  [ -e "$dir/$name" ] && return 0
  "$@"
  mv "$work/$name" "$dir/$name"
}

wav() {
  [ -e "$work/tone.wav" ] || ffmpeg -nostdin -v error "${sine[@]}" "$work/tone.wav"
}

mp3_v24() {
  ffmpeg -nostdin -v error "${sine[@]}" -c:a libmp3lame -b:a 64k -id3v2_version 4 -write_id3v1 0 \
    -metadata "title=Café Déjà Vu" -metadata "artist=Zoë Ångström" -metadata "album=Œuvres €" \
    -metadata date=2021-05-03 -metadata track=3/12 -metadata genre=17 "$work/v24_utf8.mp3"
}
flac_album() {
  wav
  flac -s -f -T "TITLE=Café" -T "ARTIST=Zoë" -T "ALBUM=Ålbum" -T DATE=2020 -T GENRE=Jazz \
    -o "$work/album.flac" "$work/tone.wav" 2>/dev/null
}
ogg_album() {
  wav
  oggenc -Q -t "Café" -a "Zoë" -l "Ålbum" -d 2020 -G Jazz -o "$work/album.ogg" "$work/tone.wav"
}
m4a_gen() {
  ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -metadata "title=Café" -metadata "artist=Zoë" \
    -metadata "album=Ålbum" -metadata "genre=Bossa Nova" -f ipod "$work/gen.m4a"
}

make v24_utf8.mp3 mp3_v24
make album.flac flac_album
make album.ogg ogg_album
make gen.m4a m4a_gen
