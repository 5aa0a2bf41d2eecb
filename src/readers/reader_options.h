// What the caller tells the readers about the tag forms to take.
#pragma once

// How the readers take tags and play times. By default by the literal rules
// alone; with modernTags (the setting ReadModernTags) as today's players
// read them: ID3v2 text in UTF-8 and in UTF-16 big-endian without a
// byte-order mark, the v2.4 recording time as the year, the first of several
// v2.4 values, a bare genre number, extended headers by their own size,
// unsynchronised tags and frames, frames of size 0, v2.4 sizes written plain,
// MPEG 2 and 2.5 Layer III frames of their real length, an MP3's frame count
// from its Xing, Info or VBRI header, the Ogg play time from the last page
// found from the end, MP4 files of any brand that hold only sound, the WMA
// play time without its preroll, the Vorbis ALBUM, the M4A text genre of the
// 0xA9 "gen" item, UTF-8 turned into the ANSI code page, FLAC and Ogg
// streams behind an ID3v2 tag, the play time of fragmented MP4 files, and
// Vorbis comment headers that go on over several Ogg pages.
struct ReaderOptions {
    bool modernTags = false;
};
