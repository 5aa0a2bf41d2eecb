#!/usr/bin/env bash
# Makes tunes whose tags hold names in other scripts, each in the text form
# its format or tagger uses, into <outdir>/scripts:  gen_scripts.sh <outdir>
#   v1.mp3        ID3v1, Latin-1 (lame)
#   latin1.mp3    ID3v2.3 encoding 0, Latin-1 (id3v2)
#   utf16.mp3     ID3v2.3 encoding 1, UTF-16 with Japanese and Cyrillic (lame)
#   utf8.ogg      Vorbis comments, UTF-8 with Polish and an emoji (oggenc)
#   utf8.flac     Vorbis comments, UTF-8 with Greek and Czech (flac)
#   utf8.m4a      MP4 items, UTF-8 with Polish (ffmpeg)
# Writes only what is missing.
set -euo pipefail
dir=$1/scripts
mkdir -p "$dir"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wav() {
  [ -e "$work/tone.wav" ] || ffmpeg -nostdin -v error -f lavfi -i sine=frequency=440:duration=1 "$work/tone.wav"
}
make() {
  local name=$1; shift
  [ -e "$dir/$name" ] && return 0
  wav
  "$@"
  mv "$work/$name" "$dir/$name"
}

v1() { lame --silent -b 64 --tt "Björk" --ta "Sigur Rós" --id3v1-only "$work/tone.wav" "$work/v1.mp3"; }
latin1() {
  lame --silent -b 64 "$work/tone.wav" "$work/latin1.mp3"
  id3v2 --id3v2-only -t "Björk Guðmundsdóttir" -a "Sigur Rós" "$work/latin1.mp3"
}
utf16() {
  lame --silent -b 64 --tt "光 Мумий Тролль" --ta "宇多田ヒカル" --id3v2-only --id3v2-utf16 \
    "$work/tone.wav" "$work/utf16.mp3"
}
ogg() { oggenc -Q -t "Łódź 🎵" -a "Zażółć" -o "$work/utf8.ogg" "$work/tone.wav" 2>/dev/null; }
flac_file() { flac -s -f -T "TITLE=Ελληνικά" -T "ARTIST=Dvořák" -o "$work/utf8.flac" "$work/tone.wav" 2>/dev/null; }
m4a() {
  ffmpeg -nostdin -v error -i "$work/tone.wav" -c:a aac -b:a 64k -metadata "title=Gęślą jaźń" \
    -metadata "artist=Žluťoučký kůň" -f ipod "$work/utf8.m4a"
}

make v1.mp3 v1
make latin1.mp3 latin1
make utf16.mp3 utf16
make utf8.ogg ogg
make utf8.flac flac_file
make utf8.m4a m4a
