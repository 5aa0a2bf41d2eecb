#!/usr/bin/env bash
# Makes the FLAC and Ogg Vorbis test files with flac, metaflac, oggenc,
# vorbiscomment and id3v2:  gen_flac_ogg.sh <output-dir>
# Writes only what is missing. Beside each audio file, <file>.duration holds
# ffprobe's play time in seconds, for cross-checking the readers.
set -euo pipefail
out=$1
mkdir -p "$out"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wav <name> <rate> <channels> <seconds>
wav() {
  [ -e "$work/$1.wav" ] || ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=440:sample_rate=$2:duration=$4" \
    -ac "$3" -fflags +bitexact -flags:a +bitexact "$work/$1.wav"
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

id3v1() {  # id3v1 <file>: an ID3v1 tail only
  id3v2 -1 -t Beta -a Gamma -A Delta -y 1987 -T 5 -g 17 "$1" >/dev/null
}

flac_tagged() {
  wav stereo44 44100 2 2.5
  flac -s -f -T "TITLE=  Alpha Song  " -T ARTIST=Alpha -T ALBUM=Ignored -T DATE=1999 -T TRACKNUMBER=3/12 \
    -T GENRE=Jazz -T "COMMENT=tone" -o "$work/flac_tagged.flac" "$work/stereo44.wav" 2>/dev/null
}
flac_metaflac() {
  wav mono48 48000 1 1.2
  flac -s -f -o "$work/flac_metaflac.flac" "$work/mono48.wav" 2>/dev/null
  metaflac --remove-all-tags --set-tag="title=lower case" --set-tag="AlbumTitle=Gamma" \
    --set-tag="GENRE=Rock" --set-tag="TITLE=second" "$work/flac_metaflac.flac"
}
flac_notags() {
  wav stereo44 44100 2 2.5
  flac -s -f -o "$work/flac_notags.flac" "$work/stereo44.wav" 2>/dev/null
}
flac_id3v1() {  # empty comment block and an ID3v1 tail: the tail fills in
  flac_notags_to flac_id3v1.flac
  id3v1 "$work/flac_id3v1.flac"
}
flac_nocomment_id3v1() {  # no comment block at all: the tail is not consulted
  flac_notags_to flac_nocomment_id3v1.flac
  metaflac --remove --block-type=VORBIS_COMMENT "$work/flac_nocomment_id3v1.flac"
  id3v1 "$work/flac_nocomment_id3v1.flac"
}
flac_notags_to() {
  wav stereo44 44100 2 2.5
  flac -s -f -o "$work/$1" "$work/stereo44.wav" 2>/dev/null
}

ogg_tagged() {
  wav stereo44 44100 2 2.5
  oggenc -Q -t "  Alpha Song  " -a Alpha -l Ignored -d 1999 -N 3/12 -G Jazz -o "$work/ogg_tagged.ogg" \
    "$work/stereo44.wav" 2>/dev/null
}
ogg_vorbiscomment() {
  wav mono22 22050 1 1.5
  oggenc -Q -o "$work/ogg_vorbiscomment.ogg" "$work/mono22.wav" 2>/dev/null
  printf '%s\n' "title=Caf$(printf '\303\251')" "ALBUMTITLE=Gamma" "GENRE=" "TITLE=second" |
    vorbiscomment -w -R -c /dev/stdin "$work/ogg_vorbiscomment.ogg"
}
ogg_notags() {
  wav stereo44 44100 2 2.5
  oggenc -Q -o "$work/ogg_notags.ogg" "$work/stereo44.wav" 2>/dev/null
}

produce flac_tagged.flac flac_tagged
produce flac_metaflac.flac flac_metaflac
produce flac_notags.flac flac_notags
produce flac_id3v1.flac flac_id3v1
produce flac_nocomment_id3v1.flac flac_nocomment_id3v1
produce ogg_tagged.ogg ogg_tagged
produce ogg_vorbiscomment.ogg ogg_vorbiscomment
produce ogg_notags.ogg ogg_notags
[ -e "$out/not_audio.txt" ] || printf 'fLaC and OggS are only words in this text file.\r\n' > "$out/not_audio.txt"
