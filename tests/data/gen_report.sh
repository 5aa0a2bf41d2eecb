#!/usr/bin/env bash
# Makes the files the audio information report is checked against, into
# <outdir>/report:  gen_report.sh <outdir>
# Writes only what is missing. Beside some files, <file>.vendor holds the
# encoder's name as another tool reads it (metaflac, ogginfo, ffprobe).
set -euo pipefail
dir=$1/report
mkdir -p "$dir"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stereo() {
  [ -e "$work/stereo.wav" ] || ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
    -ac 2 -fflags +bitexact -flags:a +bitexact "$work/stereo.wav"
}

# MPEG 1 Layer III, joint stereo, with CRC, copyright, 50/15 ms
# emphasis, marked as a copy.
if [ ! -e "$dir/mp3_flags.mp3" ]; then
  stereo
  lame --quiet --noreplaygain -m j -b 160 -p -c -o -e 5 "$work/stereo.wav" "$work/mp3_flags.mp3"
  id3v2 -2 -t "Flag Song" -a "Flag Band" "$work/mp3_flags.mp3"
  mv "$work/mp3_flags.mp3" "$dir/mp3_flags.mp3"
fi

# Managed bit rate: the identification header carries a minimum and a maximum.
if [ ! -e "$dir/ogg_managed.ogg" ]; then
  stereo
  oggenc -Q --managed -b 128 -m 96 -M 160 -t "Managed" -o "$work/ogg_managed.ogg" "$work/stereo.wav" 2>/dev/null
  mv "$work/ogg_managed.ogg" "$dir/ogg_managed.ogg"
fi
# Quality mode: only the nominal bit rate is set.
if [ ! -e "$dir/ogg_quality.ogg" ]; then
  stereo
  oggenc -Q -q 3 -o "$work/ogg_quality.ogg" "$work/stereo.wav" 2>/dev/null
  mv "$work/ogg_quality.ogg" "$dir/ogg_quality.ogg"
fi
for name in ogg_managed.ogg ogg_quality.ogg; do
  if [ ! -e "$dir/$name.vendor" ]; then
    ogginfo "$dir/$name" | sed -n 's/^Vendor: //p' | head -n 1 | tr -d '\n' > "$work/v"
    mv "$work/v" "$dir/$name.vendor"
  fi
done

if [ ! -e "$dir/flac_stereo.flac" ]; then
  stereo
  flac -s -f -T TITLE=Lossless -o "$work/flac_stereo.flac" "$work/stereo.wav" 2>/dev/null
  mv "$work/flac_stereo.flac" "$dir/flac_stereo.flac"
fi
if [ ! -e "$dir/flac_stereo.flac.vendor" ]; then
  metaflac --show-vendor-tag "$dir/flac_stereo.flac" | tr -d '\n' > "$work/v"
  mv "$work/v" "$dir/flac_stereo.flac.vendor"
fi

# M4A and MP4 at 44.1 kHz; ffmpeg names itself in the encoder item.
for name in aac.m4a aac.mp4; do
  if [ ! -e "$dir/$name" ]; then
    format=ipod; [ "$name" = aac.mp4 ] && format=mp4
    brand=(); [ "$name" = aac.mp4 ] && brand=(-brand mp42)
    ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 -c:a aac -b:a 64k \
      -metadata title=Advanced -f "$format" "${brand[@]}" "$work/$name"
    mv "$work/$name" "$dir/$name"
  fi
  if [ ! -e "$dir/$name.vendor" ]; then
    ffprobe -v error -show_entries format_tags=encoder -of default=nw=1:nk=1 "$dir/$name" | tr -d '\n' > "$work/v"
    mv "$work/v" "$dir/$name.vendor"
  fi
done
