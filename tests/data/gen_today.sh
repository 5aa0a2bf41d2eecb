#!/usr/bin/env bash
# Makes files of the forms today's players read, into <outdir>/today:
#   gen_today.sh <outdir>
# lame's MPEG 2 and 2.5 VBR files with and without their Xing header, a lame
# file with its Info header and a copy cut to half its length, ffmpeg's
# audiobook and phone MP4 brands and a video file of brand isom, an Ogg
# Vorbis file longer than the Ogg reader's first read, and ID3v2
# tags that Debian's taggers do not write (extended headers, unsynchronised
# tags and frames, a frame of size 0, version 4 sizes written as plain
# numbers), written by the small Perl writer below in front of lame's audio.
# Beside each file, <file>.probe holds what ffprobe reads: the play time and
# the audio packets counted ("duration=", "packets="), and the tags.
# Writes only what is missing.
set -euo pipefail
dir=$1/today
mkdir -p "$dir"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wav <name> <rate> <seconds>: a mono sine tone
wav() {
  [ -e "$work/$1.wav" ] || ffmpeg -v error -nostdin -f lavfi -i "sine=frequency=440:sample_rate=$2:duration=$3" \
    -ac 1 -fflags +bitexact -flags:a +bitexact "$work/$1.wav"
}

probe() {  # probe <file>: writes <file>.probe
  {
    ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets \
      -of default=nw=1:nk=1 "$1" | sed 's/^/packets=/'
    ffprobe -v error -show_entries format=duration -of default=nw=1 "$1"
    ffprobe -v error -show_entries format_tags=title,artist,album,date,track,genre -of default=nw=1 "$1" |
      sed 's/^TAG://'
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

# MPEG 2 at 22050 Hz and MPEG 2.5 at 8000 Hz, VBR; -t leaves the Xing header out.
mpeg2_vbr() { wav s22 22050 3.84; lame --quiet --noreplaygain -V 5 "$work/s22.wav" "$work/mpeg2_vbr.mp3"; }
mpeg2_vbr_bare() { wav s22 22050 3.84; lame --quiet --noreplaygain -t -V 5 "$work/s22.wav" "$work/mpeg2_vbr_bare.mp3"; }
mpeg25_vbr() { wav s8 8000 3.7; lame --quiet --noreplaygain -V 5 "$work/s8.wav" "$work/mpeg25_vbr.mp3"; }
mpeg25_vbr_bare() { wav s8long 8000 5.15; lame --quiet --noreplaygain -t -V 5 "$work/s8long.wav" "$work/mpeg25_vbr_bare.mp3"; }
# CBR with lame's Info header, and the first half of its bytes.
info() { wav s44 44100 6; lame --quiet --noreplaygain -b 128 "$work/s44.wav" "$work/info.mp3"; }
info_cut() { head -c $(($(stat -c %s "$dir/info.mp3") / 2)) "$dir/info.mp3" > "$work/info_cut.mp3"; }

sine=(-f lavfi -i sine=frequency=440:duration=2.5)
book() { ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -metadata title=Book -f ipod -brand "M4B " "$work/book.m4b"; }
phone() { ffmpeg -nostdin -v error "${sine[@]}" -c:a aac -b:a 64k -f 3gp "$work/phone.3gp"; }
film() {
  ffmpeg -nostdin -v error -f lavfi -i testsrc=duration=2:size=64x48:rate=10 "${sine[@]}" -map 0:v -map 1:a \
    -c:v mpeg4 -c:a aac -shortest -f mp4 "$work/film.mp4"
}

# Longer than the first read of the Ogg reader, so the last page lies beyond it.
ogg_long() {
  ffmpeg -v error -nostdin -f lavfi -i anoisesrc=duration=40:color=pink:sample_rate=44100 -ac 2 \
    -fflags +bitexact -flags:a +bitexact "$work/noise.wav"
  oggenc -Q -q 4 -t "Long Noise" -o "$work/ogg_long.ogg" "$work/noise.wav"
}

make mpeg2_vbr.mp3 mpeg2_vbr
make mpeg2_vbr_bare.mp3 mpeg2_vbr_bare
make mpeg25_vbr.mp3 mpeg25_vbr
make mpeg25_vbr_bare.mp3 mpeg25_vbr_bare
make info.mp3 info
make info_cut.mp3 info_cut
make book.m4b book
make phone.3gp phone
make film.mp4 film
make ogg_long.ogg ogg_long

# The ID3v2 tags, each in front of the same 2 s of lame's audio.
tags=(v24_extended.mp3 v23_extended.mp3 v23_unsync.mp3 v24_unsync_tag.mp3 v24_unsync_frames.mp3
      zero_size_frame.mp3 v24_plain_sizes.mp3)
missing=0
for name in "${tags[@]}"; do [ -e "$dir/$name" ] || missing=1; done
if [ "$missing" = 1 ]; then
  wav t44 44100 2
  lame --quiet --noreplaygain -b 128 "$work/t44.wav" "$work/audio.mp3"
  perl - "$work" "$work/audio.mp3" <<'PERL'
use strict;
use warnings;
my ($out, $audioFile) = @ARGV;
open(my $in, '<:raw', $audioFile) or die "$audioFile: $!";
my $audio = do { local $/; <$in> };
close $in;

sub syncsafe { my $n = shift; pack('C4', ($n >> 21) & 0x7F, ($n >> 14) & 0x7F, ($n >> 7) & 0x7F, $n & 0x7F) }
# FF before 00, before E0 or above, or last, gets a 00 after it.
sub unsync { my $s = shift; $s =~ s/\xFF(?=[\x00\xE0-\xFF]|\z)/\xFF\x00/g; $s }
sub latin1 { "\x00" . shift }
sub utf16 { "\x01\xFF\xFE" . pack('v*', map { ord } split //, shift) }
sub frame3 { my ($id, $body) = @_; $id . pack('N', length $body) . "\0\0" . $body }
sub frame4 {
  my ($id, $body, $flags, $plain) = @_;
  $id . ($plain ? pack('N', length $body) : syncsafe(length $body)) . "\0" . chr($flags // 0) . $body;
}
sub tag { my ($major, $flags, $body) = @_; 'ID3' . chr($major) . "\0" . chr($flags) . syncsafe(length $body) . $body }
sub put {
  my ($name, $tag) = @_;
  open(my $file, '>:raw', "$out/$name") or die "$name: $!";
  print $file $tag, $audio;
  close $file;
}

my $padding = "\0" x 64;
my @v3 = (['TIT2', 'Alpha Title'], ['TPE1', 'Beta Artist'], ['TALB', 'Gamma Album'], ['TYER', '2004'],
          ['TRCK', '5/9'], ['TCON', 'Jazz']);
my @v4 = map { $_->[0] eq 'TYER' ? ['TDRC', $_->[1]] : $_ } @v3;
my $frames3 = join '', map { frame3($_->[0], latin1($_->[1])) } @v3;
my $frames4 = join '', map { frame4($_->[0], latin1($_->[1])) } @v4;

# Extended headers: version 4 of 12 bytes (a CRC), version 3 of 4 + 10 bytes (a CRC).
put('v24_extended.mp3', tag(4, 0x40, syncsafe(12) . "\x01\x20\x05" . "\x01\x02\x03\x04\x05" . $frames4 . $padding));
put('v23_extended.mp3', tag(3, 0x40, pack('N', 10) . "\x80\x00" . pack('N', 64) . "\x12\x34\x56\x78" . $frames3 . $padding));

# Unsynchronisation: UTF-16 text starts with FF FE, which the scheme breaks up.
my $utf16frames3 = join '', map { frame3($_->[0], utf16($_->[1])) } @v3;
put('v23_unsync.mp3', tag(3, 0x80, unsync($utf16frames3) . $padding));
my $unsyncFrames4 = join '', map { frame4($_->[0], unsync(utf16($_->[1]))) } @v4;
put('v24_unsync_tag.mp3', tag(4, 0x80, $unsyncFrames4 . $padding));
# Frame by frame: the title with a data length indicator too, the artist without.
my ($title, $artist, @rest) = @v4;
my $titleBody = utf16($title->[1]);
my $flagged = frame4('TIT2', syncsafe(length $titleBody) . unsync($titleBody), 0x03) .
              frame4('TPE1', unsync(utf16($artist->[1])), 0x02) .
              join('', map { frame4($_->[0], latin1($_->[1])) } @rest);
put('v24_unsync_frames.mp3', tag(4, 0, $flagged . $padding));

# A frame of size 0 after the album, before every other frame.
my ($v3title, $v3artist, $v3album, @v3rest) = @v3;
put('zero_size_frame.mp3', tag(3, 0, frame3('TALB', latin1($v3album->[1])) . frame3('TENC', '') .
                                      join('', map { frame3($_->[0], latin1($_->[1])) } ($v3title, $v3artist, @v3rest)) .
                                      $padding));

# Version 4 with plain 32-bit sizes, after a private frame and a comment too large for one 7-bit group.
my $private = frame4('PRIV', "corvinel.test\0" . ("\xAA\x55" x 150), 0, 1);
my $comment = frame4('COMM', "\0eng\0" . ('Long comment. ' x 20), 0, 1);
my $plainFrames = join '', map { frame4($_->[0], latin1($_->[1]), 0, 1) } @v4;
put('v24_plain_sizes.mp3', tag(4, 0, $private . $comment . $plainFrames . $padding));
PERL
  for name in "${tags[@]}"; do [ -e "$dir/$name" ] || mv "$work/$name" "$dir/$name"; done
fi
for name in "${tags[@]}"; do [ -e "$dir/$name.probe" ] || probe "$dir/$name"; done
