#!/usr/bin/env bash
# Makes the ASF and MP4 test files with ffmpeg, into <outdir>/wma_mp4:
#   gen_wma_mp4.sh <outdir>
# Writes only what is missing. Beside each audio file, <file>.probe holds
# ffprobe's duration of the file's first stream, for cross-checks.
set -euo pipefail
dir=$1/wma_mp4
mkdir -p "$dir"

tags=(-metadata title=Sine -metadata artist=Tester -metadata album=Tones -metadata date=2021
      -metadata track=7/12 -metadata genre=Rock)
sine=(-f lavfi -i sine=frequency=440:duration=3.5)

# make <name> <ffmpeg arguments...>: runs ffmpeg into a temporary file, then renames.
make() {
  local name=$1; shift
  if [ ! -e "$dir/$name" ]; then
    ffmpeg -nostdin -v error -y "$@" "$dir/.tmp.$name"
    mv "$dir/.tmp.$name" "$dir/$name"
  fi
  if [ ! -e "$dir/$name.probe" ]; then
    ffprobe -v error -select_streams 0 -show_entries stream=duration -of default=nw=1:nk=1 \
      "$dir/$name" > "$dir/.tmp.probe"
    mv "$dir/.tmp.probe" "$dir/$name.probe"
  fi
}

make aac.m4a "${sine[@]}" -c:a aac -b:a 64k "${tags[@]}" -f ipod
make aac_mp41.mp4 "${sine[@]}" -c:a aac -b:a 64k "${tags[@]}" -f mp4 -brand mp41
make aac_mp42.mp4 "${sine[@]}" -c:a aac -b:a 64k "${tags[@]}" -f mp4 -brand mp42
make aac_isom.mp4 "${sine[@]}" -c:a aac -b:a 64k "${tags[@]}" -f mp4
# Video track first (2.5 s), audio second (4.5 s).
make video_first.mp4 -f lavfi -i testsrc=duration=2.5:size=64x48:rate=10 -f lavfi -i sine=duration=4.5 \
  -map 0:v -map 1:a -c:v mpeg4 -c:a aac -f mp4 -brand mp42
make wmav2.wma "${sine[@]}" -c:a wmav2 -b:a 64k "${tags[@]}" -f asf
# Extended descriptors that the reader prefers over the content description.
make wmav2_extended.wma -f lavfi -i sine=frequency=440:duration=2.5 -c:a wmav2 -b:a 64k \
  -metadata WM/Title=Alpha -metadata title=Beta -metadata "WM/Author=Ärger Band" \
  -metadata WM/Year=1999 -metadata "WM/Genre=  Jazz  " -f asf
# Video stream first, audio second.
make video_first.asf -f lavfi -i testsrc=duration=2:size=64x48:rate=10 -f lavfi -i sine=duration=2 \
  -map 0:v -map 1:a -c:v wmv2 -c:a wmav2 -f asf

[ -e "$dir/notes.txt" ] || printf 'Not audio at all, just a line of text.\r\n' > "$dir/notes.txt"
