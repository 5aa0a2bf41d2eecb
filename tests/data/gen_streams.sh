#!/usr/bin/env bash
# Makes files whose streams today's taggers and muxers wrap or cut up, into
# <outdir>/streams:
#   gen_streams.sh <outdir>
# a FLAC file and an Ogg Vorbis file with an ID3v2 tag (and an ID3v1 tail)
# that id3v2 put in front of the stream, ffmpeg's fragmented MP4 of brand
# isom (one fragment, sample durations in its run; and one whose first 5 s
# are in the movie header, a fragment each 5 s after them) and of brand dash
# (a fragment each 5 s, durations from the fragment header's default), and an
# Ogg Vorbis file whose comment header carries a 160 KB picture
# (METADATA_BLOCK_PICTURE, written by vorbiscomment before the tags) and so
# goes on over several pages.
# Beside each file, <file>.probe holds what ffprobe reads: the play time
# ("duration=") and the tags the stream itself carries, names in lower case.
# Writes only what is missing.
set -euo pipefail
dir=$1/streams
mkdir -p "$dir"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

probe() {  # probe <file>: writes <file>.probe
  {
    ffprobe -v error -show_entries format=duration -of default=nw=1 "$1"
    # The format's tags, then the audio stream's: of an Ogg stream behind an
    # ID3v2 tag the format has the ID3v2 tag's, the stream the Vorbis comments.
    for entries in format_tags stream_tags; do
      ffprobe -v error -select_streams a:0 -show_entries "$entries=title,artist,album,date,track,tracknumber,genre" \
        -of default=nw=1 "$1"
    done | sed 's/^TAG://' | awk -F= '{ $1 = tolower($1); print }' OFS==
  } > "$work/probe"
  mv "$work/probe" "$1.probe"
}

# make <name> <command...>: the command writes $work/<name>, which is then moved into place.
make() {
  local name=$1; shift
  if [ ! -e "$dir/$name" ]; then
    "$@"
    mv "$work/$name" "$dir/$name"
  fi
  [ -e "$dir/$name.probe" ] || probe "$dir/$name"
}

tone() {  # tone <seconds>: $work/tone<seconds>.wav, a mono sine
  [ -e "$work/tone$1.wav" ] || ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1" \
    -ac 1 -fflags +bitexact -flags:a +bitexact "$work/tone$1.wav"
}

# The stream's own tags, and different ones in the ID3 tags id3v2 puts around it.
stream_tags=(TITLE="Behind A Tag" ARTIST="Stream Artist" ALBUM="Stream Album" DATE=2011 TRACKNUMBER=4 GENRE=Jazz)
id3_tags() { id3v2 -t "Id3 Title" -a "Id3 Artist" -A "Id3 Album" -y 1999 -T 7 -g 8 "$1"; }

id3_flac() {
  tone 12
  flac -s --no-padding "${stream_tags[@]/#/--tag=}" -o "$work/id3_front.flac" "$work/tone12.wav"
  id3_tags "$work/id3_front.flac"
}
id3_ogg() {
  tone 12
  local args=()
  for tag in "${stream_tags[@]}"; do args+=(-c "$tag"); done
  oggenc -Q -q 2 "${args[@]}" -o "$work/id3_front.ogg" "$work/tone12.wav"
  id3_tags "$work/id3_front.ogg"
}

sine=(-f lavfi -i sine=frequency=440:duration=31)
frag_isom() {
  ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -metadata title="Fragments" \
    -f mp4 -movflags frag_keyframe+empty_moov "$work/frag_isom.mp4"
}
frag_moov() {
  ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -metadata title="Fragments After" \
    -f mp4 -movflags frag_keyframe -frag_duration 5000000 "$work/frag_isom_moov_first.mp4"
}
frag_dash() {
  ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -metadata title="Dash Fragments" -f mp4 \
    -movflags dash+frag_keyframe+empty_moov+default_base_moof -frag_duration 5000000 -brand dash "$work/frag_dash.mp4"
}

cover_ogg() {
  tone 12
  oggenc -Q -q 2 -o "$work/plain.ogg" "$work/tone12.wav"
  ffmpeg -v error -nostdin -f lavfi -i "color=c=gray:s=240x240,noise=alls=100:allf=t:all_seed=7" -frames:v 1 \
    -fflags +bitexact "$work/cover.png"
  # A FLAC picture block (front cover) of the PNG, in base64, before the tags.
  perl -MMIME::Base64 -e '
    open(my $in, "<:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    my $data = do { local $/; <$in> };
    my ($mime, $desc) = ("image/png", "Front");
    my $block = pack("N", 3) . pack("N", length $mime) . $mime . pack("N", length $desc) . $desc .
                pack("N4", 240, 240, 24, 0) . pack("N", length $data) . $data;
    print "METADATA_BLOCK_PICTURE=", encode_base64($block, ""), "\n";' "$work/cover.png" > "$work/comments"
  printf '%s\n' "${stream_tags[@]}" | sed 's/^TITLE=Behind A Tag$/TITLE=Under A Cover/' >> "$work/comments"
  vorbiscomment -w -c "$work/comments" "$work/plain.ogg" "$work/cover.ogg"
}

make id3_front.flac id3_flac
make id3_front.ogg id3_ogg
make frag_isom.mp4 frag_isom
make frag_isom_moov_first.mp4 frag_moov
make frag_dash.mp4 frag_dash
make cover.ogg cover_ogg
