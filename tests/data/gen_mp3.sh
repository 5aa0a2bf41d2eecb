#!/usr/bin/env bash
# Makes the MP3 test files with lame, ffmpeg and id3v2:  gen_mp3.sh <output-dir>
# Writes only what is missing. Beside each audio file, <file>.duration holds
# ffprobe's play time in seconds, for cross-checking the reader.
set -euo pipefail
out=$1
mkdir -p "$out"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wav <name> <rate> <seconds> [<frequency>]: a mono sine tone, 440 Hz by default
wav() {
  [ -e "$work/$1.wav" ] || ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=${4:-440}:sample_rate=$2:duration=$3" \
    -ac 1 -fflags +bitexact -flags:a +bitexact "$work/$1.wav"
}

# produce <file> <command...>: runs the command to build $work/<file>, then moves it into place.
produce() {
  local name=$1; shift
  [ -e "$out/$name" ] && [ -e "$out/$name.duration" ] && return 0
  "$@"
  ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$work/$name" > "$work/$name.duration"
  mv "$work/$name.duration" "$out/$name.duration"
  mv "$work/$name" "$out/$name"
}

# The untagged MPEG 1 Layer III base the tagged files start from.
base() {
  wav s44 44100 2
  [ -e "$work/base.mp3" ] || lame --quiet --noreplaygain -b 128 "$work/s44.wav" "$work/base.mp3"
}

mp3_cbr128() { base; cp "$work/base.mp3" "$work/mp3_cbr128.mp3"; }
mp3_vbr() { wav s44 44100 2; lame --quiet --noreplaygain -V 4 "$work/s44.wav" "$work/mp3_vbr.mp3"; }
mp3_mpeg2() { wav s22 22050 2; lame --quiet --noreplaygain -b 64 "$work/s22.wav" "$work/mp3_mpeg2.mp3"; }
mp3_mpeg25() { wav s11 11025 2; lame --quiet --noreplaygain -b 32 "$work/s11.wav" "$work/mp3_mpeg25.mp3"; }
# Untagged files whose frames are too long for five to fit in 4096 bytes.
mp3_cbr256() { wav s44 44100 2; lame --quiet --noreplaygain -b 256 "$work/s44.wav" "$work/mp3_cbr256.mp3"; }
mp3_cbr320() { wav s44 44100 2; lame --quiet --noreplaygain -b 320 "$work/s44.wav" "$work/mp3_cbr320.mp3"; }
mp3_mpeg2_160() { wav s22 22050 2; lame --quiet --noreplaygain -b 160 "$work/s22.wav" "$work/mp3_mpeg2_160.mp3"; }
# MPEG 2.5 VBR at 8000 Hz, 12.85 s: a 144-rule frame length lands in the audio
# data, where this tone makes stray sync patterns, one of them last.
mp3_mpeg25_vbr() {
  wav s8_100 8000 12.85 100
  lame --quiet --noreplaygain -V 5 "$work/s8_100.wav" "$work/mp3_mpeg25_vbr.mp3"
}
mp3_layer2() {
  wav s44 44100 2
  ffmpeg -v error -nostdin -i "$work/s44.wav" -c:a mp2 -b:a 128k -fflags +bitexact -flags:a +bitexact \
    -f mp2 "$work/mp3_layer2.mp2"
}
mp3_id3v1() {
  base; cp "$work/base.mp3" "$work/mp3_id3v1.mp3"
  id3v2 -1 -t "Beta Title" -a Gamma -A "Delta Album" -y 1999 -T 7 -g 17 -c "A comment" "$work/mp3_id3v1.mp3"
}
mp3_id3v23() {
  base; cp "$work/base.mp3" "$work/mp3_id3v23.mp3"
  id3v2 -2 -t "  Alpha  " -a "Two Artist" -A "Two Album" -y 2002 -T 3/12 -g 17 -c "Two comment" \
    "$work/mp3_id3v23.mp3"
}
mp3_both() {  # ID3v2 holds only the title; the ID3v1 tail fills the rest
  base; cp "$work/base.mp3" "$work/mp3_both.mp3"
  id3v2 -2 -t Alpha "$work/mp3_both.mp3"
  id3v2 -1 -t Beta -a Gamma "$work/mp3_both.mp3"
}
mp3_id3v24() {  # ffmpeg writes version 4 text as UTF-8 and the date as a recording time
  base
  ffmpeg -v error -nostdin -i "$work/base.mp3" -c copy -id3v2_version 4 -write_id3v1 0 -fflags +bitexact \
    -metadata title="Four Title" -metadata artist="Four Artist" -metadata date=2003 "$work/mp3_id3v24.mp3"
}
mp3_utf16() {  # ffmpeg writes non-ASCII version 3 text as UTF-16 with a byte-order mark
  base
  ffmpeg -v error -nostdin -i "$work/base.mp3" -c copy -id3v2_version 3 -write_id3v1 0 -fflags +bitexact \
    -metadata title="Café €中" -metadata album="Déjà Vu" -metadata genre="hip hop" "$work/mp3_utf16.mp3"
}

produce mp3_cbr128.mp3 mp3_cbr128
produce mp3_vbr.mp3 mp3_vbr
produce mp3_mpeg2.mp3 mp3_mpeg2
produce mp3_mpeg25.mp3 mp3_mpeg25
produce mp3_cbr256.mp3 mp3_cbr256
produce mp3_cbr320.mp3 mp3_cbr320
produce mp3_mpeg2_160.mp3 mp3_mpeg2_160
produce mp3_mpeg25_vbr.mp3 mp3_mpeg25_vbr
produce mp3_layer2.mp2 mp3_layer2
produce mp3_id3v1.mp3 mp3_id3v1
produce mp3_id3v23.mp3 mp3_id3v23
produce mp3_both.mp3 mp3_both
produce mp3_id3v24.mp3 mp3_id3v24
produce mp3_utf16.mp3 mp3_utf16

# Text that must be declined: long enough for the frame check to run.
if [ ! -e "$out/mp3_not_audio.txt" ]; then
  seq 1 2000 > "$work/mp3_not_audio.txt"
  mv "$work/mp3_not_audio.txt" "$out/mp3_not_audio.txt"
fi
