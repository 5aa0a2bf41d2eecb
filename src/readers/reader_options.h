// What the caller tells the readers about the tag forms to take.
#pragma once

// How the readers take tags. By default by the literal rules alone; with
// modernTags (the setting ReadModernTags) they also take the forms today's
// taggers write: ID3v2 text in UTF-8 and in UTF-16 big-endian without a
// byte-order mark, the v2.4 recording time as the year, the first of several
// v2.4 values, a bare genre number, the Vorbis ALBUM, the M4A text genre of
// the 0xA9 "gen" item, and UTF-8 turned into the ANSI code page.
struct ReaderOptions {
    bool modernTags = false;
};
