// Reading the tag forms of today's taggers (the setting ReadModernTags): the
// UTF-8 conversion, crafted ID3v2, Vorbis comment and MP4 items, files made
// by ffmpeg, flac and oggenc read with the setting off and on, the report's
// texts, and the update that reads every file again after a change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "base/ansi_text.h"
#include "library/library_update.h"
#include "readers/audio_report.h"
#include "readers/flac_reader.h"
#include "readers/id3v2_tag.h"
#include "readers/mp4_reader.h"
#include "readers/reader_dispatch.h"
#include "readers/settings_reader_options.h"
#include "readers/vorbis_comment.h"
#include "settings/settings.h"
#include "test_support.h"
#include "update_harness.h"

namespace {

using audio_fixture::Be32;
using audio_fixture::CommentList;
using audio_fixture::Le32;

// Most tests here read the same bytes once with each of these option sets, so a case pins both the
// result that must stay as it was with the setting off and the one it turns on.
constexpr ReaderOptions kLiteral{false};
constexpr ReaderOptions kCurrent{true};

// The span only points into the string. A temporary such as Span(CommentList(...)) lasts to the
// end of the full expression, which covers the reader call it is passed to, but a span kept in a
// variable needs a named string.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
std::string Opt(const std::optional<std::string>& value) { return value ? *value : "<none>"; }

// ---- UTF-8 to the ANSI code page (1252 here and under Wine) ------------------------

TEST(CurrentTagForms, Utf8ToAnsi) {
    // An incomplete but so far valid sequence becomes a single '?', as E2 82 at the end does.
    // Bytes that can't belong to a valid sequence give one each: C0, AF, ED, A0, 80 and 80 make
    // six. The length argument on the first row keeps the text after the NUL, where a plain
    // literal would stop.
    const struct {
        const char* what;
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"ASCII and an inner NUL stay", std::string("Rock\0Pop", 8), std::string("Rock\0Pop", 8)},
        {"Latin-1 letters", "Caf\xC3\xA9 Zo\xC3\xAB", "Caf\xE9 Zo\xEB"},
        {"1252's own characters", "\xE2\x82\xAC \xC5\x92 \xE2\x80\x99", "\x80 \x8C \x92"},
        {"what 1252 lacks", "\xE4\xB8\xAD \xC4\x80", "? ?"},
        {"beyond 16 bits: one '?'", "a\xF0\x9F\x98\x80z", "a?z"},
        {"a lead byte cut short by ASCII", "\xC3(", "?("},
        {"a sequence cut short at the end", "ab\xE2\x82", "ab?"},
        {"overlong, surrogate and stray bytes", "\xC0\xAF\xED\xA0\x80\x80", "??????"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.what;
}

// ---- ID3v2 ----------------------------------------------------------------------------

std::string SyncSafe(std::uint32_t v) {
    // Seven bits go in each byte, highest first, leaving the top bit clear. 200 is 1 * 128 + 72
    // and becomes 00 00 01 48. Bits above the 28th are dropped.
    std::string s;
    for (int shift = 21; shift >= 0; shift -= 7) s.push_back(static_cast<char>(v >> shift & 0x7F));
    return s;
}
std::string Frame(int major, const std::string& id, const std::string& body) {
    const auto size = static_cast<std::uint32_t>(body.size());
    // Only version 4 frames have sync-safe sizes; version 3 uses a plain 32-bit number. Below 128
    // bytes both give the same four bytes, so a longer body is needed to tell the two forms apart.
    // The two zero bytes are the frame flags.
    return id + (major == 4 ? SyncSafe(size) : Be32(size)) + std::string(2, '\0') + body;
}
std::string Tag(int major, const std::string& frames) {
    // The tag size is sync-safe in both versions, unlike the frame size, and leaves out the ten
    // header bytes. The two zeros before it are the revision and the flags.
    return std::string("ID3") + static_cast<char>(major) + std::string(2, '\0') +
           SyncSafe(static_cast<std::uint32_t>(frames.size())) + frames;
}
// The first byte of a text frame gives its encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 2
// UTF-16BE, 3 UTF-8. Building it with a count of 1 keeps the byte even when it is 0.
std::string Body(int encoding, const std::string& text) { return std::string(1, static_cast<char>(encoding)) + text; }
std::string Units16(const std::u16string& units, bool bigEndian) {
    // No byte order mark is added, so callers put one in where a case needs it. U+20AC comes out
    // as 20 AC in big-endian order and AC 20 in little-endian.
    std::string s;
    for (char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        s += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return s;
}

TEST(CurrentTagForms, Id3v2TextDecoding) {
    const std::string nul(1, '\0');
    // FF FE marks little-endian units. The explicit length of 7 is what carries the inner NUL and
    // "Def" into the string.
    const std::string abcNulDef = "\xFF\xFE" + Units16(std::u16string(u"Abc\0Def", 7), false);
    // With the setting off, encodings 2 and 3 decode to nothing, and an inner NUL stays in Latin-1
    // text but drops out of UTF-16 text. With it on, a version 4 text ends at its first NUL, while
    // version 3 still joins the values. Encoding 4 gives nothing either way.
    const struct {
        const char* what;
        int major;
        std::string body;
        std::string literal, current;
    } cases[] = {
        {"UTF-8", 4, Body(3, "Caf\xC3\xA9" + nul), "", "Caf\xE9"},
        {"UTF-8 in a version 3 tag, terminated", 3, Body(3, "  Zo\xC3\xAB" + nul), "", "Zo\xEB"},
        {"UTF-8 that is ill-formed", 4, Body(3, "\xC3("), "", "?("},
        {"UTF-16BE without a mark", 3, Body(2, Units16(u"Zo\u00EB \u20AC\u4E2D", true)), "", "Zo\xEB \x80?"},
        {"UTF-16BE with a mark all the same", 3, Body(2, Units16(u"\uFEFFAb", true)), "", "Ab"},
        {"v2.4 values after a NUL: Latin-1", 4, Body(0, "Rock" + nul + "Pop"), "Rock" + nul + "Pop", "Rock"},
        {"v2.4 values after a NUL: UTF-16", 4, Body(1, abcNulDef), "AbcDef", "Abc"},
        {"v2.4 values after a NUL: UTF-8", 4, Body(3, "A" + nul + "B"), "", "A"},
        {"version 3 keeps every value", 3, Body(1, abcNulDef), "AbcDef", "AbcDef"},
        {"another encoding", 4, Body(4, "Abc"), "", ""},
    };
    for (const auto& c : cases) {
        // The version is passed separately because the frame body does not hold it, and the cut at
        // the first NUL depends on it.
        EXPECT_EQ(DecodeId3v2Text(Span(c.body), kLiteral, static_cast<std::uint8_t>(c.major)), c.literal) << c.what;
        EXPECT_EQ(DecodeId3v2Text(Span(c.body), kCurrent, static_cast<std::uint8_t>(c.major)), c.current) << c.what;
    }
}

TEST(CurrentTagForms, Id3v2YearAndGenre) {
    const std::string nul(1, '\0');
    // Whole tags are read here, since the outcome can depend on a second frame. The year is the
    // first four characters of TDRC, or all of a shorter text. Only a genre that is nothing but a
    // number is looked up: "17" becomes "Rock", "200" is beyond the table and stays, and "17 rock"
    // keeps its number.
    const struct {
        const char* what;
        std::string tag;
        std::uint32_t key;
        std::string literal, current;
    } cases[] = {
        {"the recording time gives the year", Tag(4, Frame(4, "TDRC", Body(3, "2021-05-03" + nul))), kTagYear,
         "<none>", "2021"},
        {"a TYER after it wins", Tag(4, Frame(4, "TDRC", Body(0, "2021")) + Frame(4, "TYER", Body(0, "1999"))),
         kTagYear, "1999", "1999"},
        {"a short recording time", Tag(3, Frame(3, "TDRC", Body(0, "99"))), kTagYear, "<none>", "99"},
        {"a bare genre number", Tag(4, Frame(4, "TCON", Body(3, "17"))), kTagGenre, "<none>", "Rock"},
        {"a bare number in Latin-1", Tag(3, Frame(3, "TCON", Body(0, "17"))), kTagGenre, "17", "Rock"},
        {"a bare number out of the table", Tag(3, Frame(3, "TCON", Body(0, "200"))), kTagGenre, "200", "200"},
        {"the first of several genres", Tag(4, Frame(4, "TCON", Body(0, "0" + nul + "Rock"))), kTagGenre,
         "0" + nul + "Rock", "Blues"},
        {"a number among words", Tag(4, Frame(4, "TCON", Body(0, "17 rock"))), kTagGenre, "17 Rock", "17 Rock"},
    };
    for (const auto& c : cases) {
        // A fresh record for each pass keeps tags of the literal reading from showing up in the
        // current one.
        for (const bool current : {false, true}) {
            TuneRecord tune;
            tune.path = "C:\\Music\\Path Title.mp3";
            ReadId3v2Tag(Span(c.tag), tune, current ? kCurrent : kLiteral);
            EXPECT_EQ(Opt(tune.Tag(c.key)), current ? c.current : c.literal)
                << c.what << (current ? " (current forms)" : "");
        }
    }
}

// ---- Vorbis comments, FLAC and MP4 items ----------------------------------------------

TEST(CurrentTagForms, VorbisComments) {
    const std::string album = CommentList("v", {"ALBUM=\xC3\x85lbum", "TITLE=Caf\xC3\xA9"});
    // ALBUM comes first in the list, yet "Gamma" is expected, so the preference goes by name and
    // not by position.
    const std::string both = CommentList("v", {"ALBUM=Other", "AlbumTitle=Gamma"});
    EXPECT_EQ(Opt(ReaderCommentValue(Span(album), kCommentAlbum, false)), "<none>");
    EXPECT_EQ(Opt(ReaderCommentValue(Span(album), kCommentAlbum, true)), "\xC5lbum");
    EXPECT_EQ(Opt(ReaderCommentValue(Span(album), kCommentTitle, false)), "Caf\xC3\xA9");
    EXPECT_EQ(Opt(ReaderCommentValue(Span(album), kCommentTitle, true)), "Caf\xE9");
    EXPECT_EQ(Opt(ReaderCommentValue(Span(both), kCommentAlbum, true)), "Gamma");
    // Only the album has a second name.
    EXPECT_EQ(Opt(ReaderCommentValue(Span(CommentList("v", {"NAME=x"})), kCommentTitle, true)), "<none>");
}

std::string FlacBlock(int type, const std::string& data, bool last = false) {
    // The top bit of the first byte marks the last metadata block and the other seven hold the
    // type, so a final comment block (type 4) starts with 84. The length follows as 24 bits, high
    // byte first: 34 bytes give 00 00 22.
    const auto n = static_cast<std::uint32_t>(data.size());
    return std::string{static_cast<char>((last ? 0x80 : 0) | type), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 8), static_cast<char>(n)} +
           data;
}
std::string Flac(const std::string& comments, const std::string& tail = "") {
    // A STREAMINFO block is 34 bytes long. The fields not set below stay zero.
    std::string info(34, '\0');
    info[10] = 0x0A, info[11] = static_cast<char>(0xC4), info[12] = 0x42;  // 44100 Hz, 2 channels, 16 bits
    // The comment block carries the last-block mark, so the metadata ends there. The 64 filler
    // bytes stand where the audio would be, and `tail` closes the file, where an ID3v1 tag is
    // looked for.
    return "fLaC" + FlacBlock(0, info) + FlacBlock(4, comments, true) + std::string(64, '\x55') + tail;
}

// The ID3v1 tail of a FLAC file is Latin-1 already: it is never converted.
TEST(CurrentTagForms, FlacAlbumBeforeTheId3v1TailWhichStaysAsItIs) {
    // ID3v1 has fixed fields: 3 bytes of mark, 30 each for title, artist and album, 4 for the
    // year, 30 for the comment and 1 for the genre, 128 in all. A slip in the padding would shift
    // the later fields, hence the size check below.
    std::string id3v1 = "TAG" + std::string("Caf\xE9") + std::string(26, '\0');
    id3v1 += std::string(30, '\0') + "Tail Album" + std::string(20, '\0') + std::string(4 + 30, '\0') + "\x11";
    ASSERT_EQ(id3v1.size(), 128u);
    const std::string bytes = Flac(CommentList("v", {"ALBUM=Zo\xC3\xAB"}), id3v1);
    // E9 alone is ill-formed UTF-8, so a converted title would show '?' in its place. The album
    // comes from the tail only while the comment name ALBUM is not recognised. Genre byte 11 hex
    // stays "17" in both passes.
    for (const bool current : {false, true}) {
        TuneRecord tune;
        tune.path = "C:\\Music\\x.flac";
        FlacStreamInfo info;
        // ReadTags takes the stream info this call fills in, so the order matters.
        ASSERT_TRUE(flac::ParseStreamInfo(Span(bytes), info));
        flac::ReadTags(Span(bytes), info, tune, current ? kCurrent : kLiteral);
        EXPECT_EQ(Opt(tune.Title()), "Caf\xE9");
        EXPECT_EQ(Opt(tune.Album()), current ? "Zo\xEB" : "Tail Album");
        EXPECT_EQ(Opt(tune.Genre()), "17");
    }
}

std::string Atom(const std::string& type, const std::string& body) {
    // The stated size counts the eight bytes of size and type as well: a two-byte body makes an
    // atom of size 10.
    return Be32(static_cast<std::uint32_t>(8 + body.size())) + type + body;
}
std::string Item(const std::string& type, int kind, const std::string& payload) {
    // The value sits in a "data" atom behind four bytes ending in its kind (1 for UTF-8 text, 0
    // for the binary genre number) and four zero bytes.
    return Atom(type, Atom("data", std::string{0, 0, 0, static_cast<char>(kind)} + Be32(0) + payload));
}
std::string M4a(const std::string& items) {
    const std::string ftyp = Atom("ftyp", std::string("M4A ") + Be32(0x200) + "M4A isom");
    // Four zero bytes of version and flags come before the children of "meta"; without them the
    // reader would look for "ilst" at the wrong offset.
    const std::string meta = Atom("meta", std::string(4, '\0') + Atom("ilst", items));
    return ftyp + Atom("moov", Atom("udta", meta)) + Atom("mdat", std::string(40, 'A'));
}

TEST(CurrentTagForms, Mp4TextGenreAndUtf8) {
    const std::string gen = Item("\xA9gen", 1, "Bossa Nova");
    const std::string title = Item("\xA9nam", 1, "Caf\xC3\xA9");
    // A gnre number is one more than the table index, so 12 hex is 18 and names entry 17, "Rock".
    // Number 0 and C8 hex (200) name no genre, which lets the text genre in only with the setting
    // on.
    const struct {
        const char* what;
        std::string items;
        std::string literal, current;
    } cases[] = {
        {"no gnre", gen, "Unknown", "Bossa Nova"},
        {"a gnre of number 0 names none", Item("gnre", 0, std::string(2, '\0')) + gen, "Unknown", "Bossa Nova"},
        {"a gnre beyond the table names none", Item("gnre", 0, std::string("\0\xC8", 2)) + gen, "Unknown",
         "Bossa Nova"},
        {"a gnre number wins", Item("gnre", 0, std::string("\0\x12", 2)) + gen, "Rock", "Rock"},
        {"a gnre text wins", Item("gnre", 1, "Jazz") + gen, "Jazz", "Jazz"},
        {"a gnre text in UTF-8", Item("gnre", 1, "Forr\xC3\xB3"), "Forr\xC3\xB3", "Forr\xF3"},
        {"neither", title, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        for (const bool current : {false, true}) {
            TuneRecord tune;
            tune.path = "C:\\Music\\x.m4a";
            // The title follows the genre items, so finding it also shows that an unusable gnre
            // does not stop the reading.
            ASSERT_TRUE(mp4::ReadTags(Span(M4a(c.items + title)), kMp4BrandM4a, tune, current ? kCurrent : kLiteral));
            EXPECT_EQ(Opt(tune.Genre()), current ? c.current : c.literal) << c.what;
            EXPECT_EQ(Opt(tune.Title()), current ? "Caf\xE9" : "Caf\xC3\xA9") << c.what;
        }
    }
}

// ---- Files from the real taggers -----------------------------------------------------

struct Expected {
    std::string title, artist, album, year, track, genre;
};

struct RealFile {
    const char* name;
    Expected literal, current;
};

std::string DataFile(const std::string& name) { return testing_support::TestDataDir() + "\\current\\" + name; }

Expected Read(const std::string& path, const ReaderOptions& options, AudioType* type) {
    // ReadPathWith calls its reader with a handle and a record only, so the lambda carries the
    // options in.
    auto read = [&](platform::FileHandle file, TuneRecord& record) {
        return ReadByExtension(file, record, {}, options);
    };
    audio_fixture::ReadResult r = audio_fixture::ReadPathWith(read, path);
    // ASSERT_TRUE would not compile in a function that returns a value. After a refusal the tags
    // are still returned and compared.
    EXPECT_TRUE(r.accepted) << path;
    *type = r.record.type;
    const TuneRecord& t = r.record;
    return {Opt(t.Title()), Opt(t.Artist()), Opt(t.Album()), Opt(t.Year()), Opt(t.Track()), Opt(t.Genre())};
}

TEST(CurrentTagForms, FilesFromTodaysTaggers) {
    const std::string none = "<none>";
    // In the literal row of the MP3 the UTF-8 frames are unreadable, so the title falls back to
    // the file name. The FLAC and Ogg files lose only the album, because ALBUM is not a name the
    // literal rules know.
    const RealFile files[] = {
        // ffmpeg writes ID3v2.4 in UTF-8 throughout, the date in TDRC and the genre number bare.
        {"v24_utf8.mp3",
         {"v24_utf8", none, none, none, none, "Unknown"},
         {"Caf\xE9 D\xE9j\xE0 Vu", "Zo\xEB \xC5ngstr\xF6m", "\x8Cuvres \x80", "2021", "3/12", "Rock"}},
        {"album.flac",
         {"Caf\xC3\xA9", "Zo\xC3\xAB", none, "2020", none, "Jazz"},
         {"Caf\xE9", "Zo\xEB", "\xC5lbum", "2020", none, "Jazz"}},
        {"album.ogg",
         {"Caf\xC3\xA9", "Zo\xC3\xAB", none, "2020", none, "Jazz"},
         {"Caf\xE9", "Zo\xEB", "\xC5lbum", "2020", none, "Jazz"}},
        {"gen.m4a",
         {"Caf\xC3\xA9", "Zo\xC3\xAB", "\xC3\x85lbum", none, none, "Unknown"},
         {"Caf\xE9", "Zo\xEB", "\xC5lbum", none, none, "Bossa Nova"}},
    };
    for (const RealFile& f : files) {
        SCOPED_TRACE(f.name);
        for (const bool current : {false, true}) {
            SCOPED_TRACE(current ? "current forms" : "literal forms");
            AudioType literalType = kAudioUnknown, type = kAudioUnknown;
            // The literal reading supplies the type to compare with: the setting may change texts
            // but not the recognised type. The check tells something only in the current pass, as
            // the literal pass repeats this same reading.
            Read(DataFile(f.name), kLiteral, &literalType);
            const Expected got = Read(DataFile(f.name), current ? kCurrent : kLiteral, &type);
            const Expected& want = current ? f.current : f.literal;
            EXPECT_EQ(got.title, want.title);
            EXPECT_EQ(got.artist, want.artist);
            EXPECT_EQ(got.album, want.album);
            EXPECT_EQ(got.year, want.year);
            EXPECT_EQ(got.track, want.track);
            EXPECT_EQ(got.genre, want.genre);
            EXPECT_EQ(type, literalType);
        }
    }
}

// ---- The report ------------------------------------------------------------------------

TEST(CurrentTagForms, ReportShowsVendorTextAsTheTagsAreShown) {
    testing_support::ScratchDir dir;
    TuneRecord tune;
    tune.path = dir.File("vendor.flac");
    tune.type = kAudioFlac;
    // The report reads the vendor text from the file, so the file has to exist on disk; path and
    // type are set by hand because no reader has run.
    testing_support::WriteFileBytes(tune.path, Flac(CommentList("Encod\xC3\xA9", {"TITLE=x"})));
    auto codecLine = [&](const ReaderOptions& options) {
        for (const std::string& line : AudioReportLines(tune, options))
            if (line.rfind("Codec:", 0) == 0) return line;
        return std::string("<none>");
    };
    EXPECT_EQ(codecLine(kLiteral), "Codec:\tEncod\xC3\xA9");
    EXPECT_EQ(codecLine(kCurrent), "Codec:\tEncod\xE9");
}

// ---- The update after a change of the setting -------------------------------------------

// The registry key is shared with the other tests (the real one under Wine).
struct SettingsKeyGone {
    // The destructor clears the key even when a failed ASSERT leaves the test early.
    SettingsKeyGone() { platform::RegistryDeleteTree(kSettingsKey); }
    ~SettingsKeyGone() { platform::RegistryDeleteTree(kSettingsKey); }
};

TEST(CurrentTagForms, ChangingTheSettingReadsEveryFileOnce) {
    // Declared before the harness, so it is destroyed after it and clears the key last.
    SettingsKeyGone keyGone;
    testing_support::UpdateHarness h;
    const std::string path = h.music.File("album.flac");
    testing_support::WriteFileBytes(path, testing_support::ReadFileBytes(DataFile("album.flac")));
    int reads = 0;
    // The options are taken from the settings at each call, so switching the setting below reaches
    // the next run without a new recogniser.
    h.recognise = [&](platform::FileHandle file, TuneRecord& record) {
        ++reads;
        return ReadByExtension(file, record, {}, ReaderOptionsOf(h.settings));
    };
    std::vector<std::uint32_t> stored;
    h.callbacks.storeImageTagForms = [&](std::uint32_t value) { stored.push_back(value); };
    auto artist = [&] { return h.image.tunes.empty() ? "<none>" : Opt(h.image.tunes.front().Artist()); };
    // The log tells the two outcomes apart: a record taken over from the image, or a file opened
    // and read again.
    const std::string reused = "'" + path + "' found in current image\n";
    const std::string readAgain = "'" + path + "' (FLAC)\n";

    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(artist(), "Zo\xC3\xAB");
    EXPECT_EQ(stored, std::vector<std::uint32_t>{0});

    // The setting switched on and saved with the image; a restart loads both.
    h.settings.ReadModernTags = 1;
    SaveSettings(h.settings, WindowSnapshot{}, {});
    LoadSettings(h.settings, h.music.Path());
    // Set again after the load, so the next run searches the scratch folder whatever the load left
    // here.
    h.settings.MusicDirectory = h.music.Path();
    ASSERT_TRUE(ImageTagFormsChanged(h.settings));
    reads = 0;
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    // The file itself has not changed, so the one read comes from the changed setting alone.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(artist(), "Zo\xEB");
    // A single entry shows that the old name in raw UTF-8 did not stay in the list beside the new
    // one.
    EXPECT_EQ(h.ArtistNames(), std::vector<std::string>{"Zo\xEB:1"});
    EXPECT_NE(h.Log().find(readAgain), std::string::npos);
    EXPECT_EQ(h.Log().find(reused), std::string::npos);
    EXPECT_EQ(stored.back(), 1u);

    // Once: the next update reuses what it read.
    h.settings.ImageReadModernTags = stored.back();
    reads = 0;
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(reads, 0);
    EXPECT_NE(h.Log().find(reused), std::string::npos);
    EXPECT_EQ(artist(), "Zo\xEB");
}

}  // namespace
