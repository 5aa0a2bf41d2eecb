// The MP3 reader: files made by lame, ffmpeg and id3v2, and crafted tags and
// frames for what the encoders never write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "readers/byte_window.h"
#include "readers/genre_table.h"
#include "readers/id3v1_tag.h"
#include "readers/id3v2_tag.h"
#include "readers/mp3_reader.h"
#include "readers/mpeg_frames.h"
#include "readers/mpeg_header.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::TestDataDir;
using testing_support::WriteFileBytes;

// Parsing a tag without a usable title must give "Path Title", the file name without directory and
// extension. Changing this path means changing those expectations too.
const char* const kPath = "C:\\Music\\Path Title.mp3";

// ---- Byte builders -------------------------------------------------------------

std::span<const std::uint8_t> Span(const std::string& s) {
    // The span borrows the string's bytes. A temporary argument lives only to the end of the full
    // expression, so a span that is needed longer must come from a named string.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string BigEndian(std::uint32_t value, int bytes) {
    std::string s;
    // The shift binds before the mask, so each step picks one byte, highest first: BigEndian(417,
    // 3) gives 00 01 A1. At most four bytes may be asked for, since shifting a 32-bit value by 32
    // is undefined.
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return s;
}

std::string SyncSafe(std::uint32_t value) {
    std::string s;
    // Four groups of seven bits, the top bit of each byte clear, hold sizes below 2^28; higher
    // bits are lost. A size of 201 becomes 00 00 01 49 (1 x 128 + 73), which a plain 32-bit
    // reading would take for 329.
    for (int shift = 21; shift >= 0; shift -= 7) s.push_back(static_cast<char>(value >> shift & 0x7F));
    return s;
}

// Builds the ten-byte tag header and the body: "ID3", the major version, a zero revision, the
// flags and the size. The size counts the body alone, so the whole tag is ten bytes longer than it
// states. Sizes are in 7-bit groups for each version, unlike the frame sizes below.
std::string Id3v2(int major, int flags, const std::string& body) {
    return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
           SyncSafe(static_cast<std::uint32_t>(body.size())) + body;
}

// Version 2 frames have a three-letter id, a three-byte size and no flags, so the body starts
// after 6 bytes.
std::string FrameV2(const std::string& id, const std::string& body) {
    return id + BigEndian(static_cast<std::uint32_t>(body.size()), 3) + body;
}
// Version 3 frames have a four-letter id, a plain 32-bit size and two flag bytes, here zero. The
// size leaves out these ten header bytes: a body of 2 bytes makes a frame of 12.
std::string FrameV3(const std::string& id, const std::string& body) {
    return id + BigEndian(static_cast<std::uint32_t>(body.size()), 4) + std::string(2, '\0') + body;
}
// Differs from version 3 in the size alone. Below 128 both forms give the same bytes, so a test
// that is to tell them apart needs a longer body.
std::string FrameV4(const std::string& id, const std::string& body) {
    return id + SyncSafe(static_cast<std::uint32_t>(body.size())) + std::string(2, '\0') + body;
}

// Text frames begin with an encoding byte, and 0 stands for Latin-1. The count-and-character
// constructor is needed because a "\0" literal would convert to an empty string.
std::string Latin1(const std::string& text) { return std::string(1, '\0') + text; }

// Encoding 1 with the given byte-order mark ("" for none) and units.
std::string Utf16(const std::u16string& units, bool bigEndian = false, bool mark = true) {
    std::string s(1, '\1');
    if (mark) s += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // The braces build a string from two characters, so the zero high byte of an ASCII letter
        // is kept. 'S' gives 53 00 in little-endian order and 00 53 in big-endian.
        s += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return s;
}

// Parses a tag held in memory into a fresh record. The path is set because the title falls back to
// it when the tag supplies none.
TuneRecord ParseId3v2(const std::string& tag) {
    TuneRecord tune;
    tune.path = kPath;
    ReadId3v2Tag(Span(tag), tune);
    return tune;
}

// Field values for Id3v1. The marker and the track use -1 for "not written" because 0 is a value
// the tests need: a zero marker byte is what makes the following byte a track number.
struct V1Fields {
    std::string title{}, artist{}, album{}, year{}, comment{};
    int marker = -1;  // byte 125; -1 leaves the comment's last bytes there
    int track = -1;   // byte 126
    int genre = 0;
};

// Builds the fixed layout of 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes. The order of the calls is
// the order in the tag, as no offsets are stored apart from the marker and the track.
std::string Id3v1(const V1Fields& f) {
    std::string tag = "TAG";
    auto field = [&](const std::string& text, std::size_t size) {
        // Longer text is cut and shorter text is filled with zeros, so the later fields keep their
        // places whatever the test passes.
        std::string s = text.substr(0, size);
        s.resize(size, '\0');
        tag += s;
    };
    field(f.title, 30);
    field(f.artist, 30);
    field(f.album, 30);
    field(f.year, 4);
    field(f.comment, 30);
    tag += static_cast<char>(f.genre);
    // The comment fills bytes 97 to 126, so the marker and the track overwrite its last two.
    // Thirty 'C's with marker 0 and track 7 leave 28 'C's. This must follow the appending, since
    // the bytes have to exist before they are replaced.
    if (f.marker >= 0) tag[125] = static_cast<char>(f.marker);
    if (f.track >= 0) tag[126] = static_cast<char>(f.track);
    return tag;
}

TuneRecord ParseId3v1(const std::string& tag) {
    TuneRecord tune;
    tune.path = kPath;
    // The fixed-size span is made from the bare pointer without looking at the string's length, so
    // the tag must hold at least kId3v1Size bytes.
    ReadId3v1Tag(std::span<const std::uint8_t, kId3v1Size>(Span(tag).data(), kId3v1Size), tune);
    return tune;
}

// Header values: MPEG 1 Layer III 128 kbit/s 44100 Hz (417 bytes), and MPEG 2
// Layer III 64 kbit/s 22050 Hz (also 417 bytes by the 144 rule).
constexpr std::uint32_t kMpeg1L3 = 0xFFFB9000;
// 144 x 64000 / 22050 = 417.9, cut to 417. The standard's own Layer III rule for MPEG 2 uses 72 in
// place of 144, so frames built from this value have the length the reader steps by, not that of
// an encoder's frames.
constexpr std::uint32_t kMpeg2L3 = 0xFFF38000;
// 144 x 320000 / 44100 = 1044.9, cut to 1044. Three such frames fit in 4096 bytes and a fourth
// does not, which is what the frame check tests need.
constexpr std::uint32_t kMpeg1L3At320 = 0xFFFBE000;  // 1044-byte frames

// One frame: the header, then zeros up to the frame length.
std::string MpegFrame(std::uint32_t header) {
    // The header must have a non-zero length. For a free-format header MpegFrameLength gives 0,
    // and the resize would cut away the header too, so tests append such headers with BigEndian
    // instead.
    std::string frame = BigEndian(header, 4);
    frame.resize(MpegFrameLength(DecodeMpegHeader(header)), '\0');
    return frame;
}

// Copies follow each other without gaps, so frame i starts at i times the frame length.
std::string Frames(std::uint32_t header, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += MpegFrame(header);
    return s;
}

std::string Opt(const std::optional<std::string>& value) { return value ? *value : "<none>"; }

// Opens the file as the update does and hands it to the reader.
bool ReadTune(const std::string& path, TuneRecord& tune) {
    // Clearing the record first keeps values from an earlier file out of the result.
    tune = TuneRecord{};
    tune.path = path;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) {
        // The failure is recorded here because false alone also means "declined by the reader": a
        // test that expects a refusal would otherwise pass when its file is missing. ASSERT macros
        // cannot be used, as they need a function returning void.
        ADD_FAILURE() << "cannot open " << path;
        return false;
    }
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    // The size has to be in the record before the read, because the duration count goes no further
    // than the size recorded there.
    tune.size = static_cast<std::uint32_t>(size);
    // The result is kept so that the file is closed whether the reader accepts it or not.
    bool read = ReadMp3File(file, tune);
    platform::CloseFile(file);
    return read;
}

// ---- Files made by real encoders and taggers -----------------------------------

struct RealFile {
    const char* name;
    const char* title;
    const char* artist;
    const char* album;
    const char* year;
    const char* comment;
    const char* track;
    const char* genre;
    std::uint32_t frames;  // counted by the duration rules, Xing/Info frame included
    std::uint32_t duration;
};

TEST(Mp3RealFiles, TagsFramesAndDuration) {
    const char* none = "<none>";
    const RealFile files[] = {
        // lame writes an Info frame before the 78 audio frames of 2 s at 128 kbit/s.
        {"mp3_cbr128.mp3", "mp3_cbr128", none, none, none, none, none, "Unknown", 79, 2},
        {"mp3_vbr.mp3", "mp3_vbr", none, none, none, none, none, "Unknown", 79, 2},
        // Untagged with frames too long for five to fit in the first 4096 bytes.
        {"mp3_cbr256.mp3", "mp3_cbr256", none, none, none, none, none, "Unknown", 79, 2},
        {"mp3_cbr320.mp3", "mp3_cbr320", none, none, none, none, none, "Unknown", 79, 2},
        {"mp3_mpeg2_160.mp3", "mp3_mpeg2_160", none, none, none, none, none, "Unknown", 40, 2},
        // MPEG 2 and 2.5: 80 and 42 real frames, but a 144-rule length spans two of them.
        {"mp3_mpeg2.mp3", "mp3_mpeg2", none, none, none, none, none, "Unknown", 40, 2},
        {"mp3_mpeg25.mp3", "mp3_mpeg25", none, none, none, none, none, "Unknown", 20, 2},
        {"mp3_layer2.mp2", "mp3_layer2", none, none, none, none, none, "Unknown", 77, 2},
        {"mp3_id3v1.mp3", "Beta Title", "Gamma", "Delta Album", "1999", "A comment", "7", "Rock", 79, 2},
        {"mp3_id3v23.mp3", "Alpha", "Two Artist", "Two Album", "2002", none, "3/12", "Rock", 79, 2},
        // The ID3v2 title wins; the ID3v1 tail fills the artist; its genre byte 255 is no genre.
        {"mp3_both.mp3", "Alpha", "Gamma", none, none, none, none, "Unknown", 79, 2},
        // Version 4 text from ffmpeg is UTF-8, which is not read; the date is a recording time.
        {"mp3_id3v24.mp3", "mp3_id3v24", none, none, none, none, none, "Unknown", 79, 2},
        // UTF-16 narrowed to the ANSI code page (1252): é, € kept, 中 becomes '?'.
        {"mp3_utf16.mp3", "Caf\xE9 \x80?", none, "D\xE9j\xE0 Vu", none, none, none, "Hip Hop", 79, 2},
    };
    for (const RealFile& f : files) {
        // Names the file in each failure message, since the loop runs the same checks for every
        // row.
        SCOPED_TRACE(f.name);
        std::string path = TestDataDir() + "\\" + f.name;
        TuneRecord tune;
        ASSERT_TRUE(ReadTune(path, tune));
        EXPECT_EQ(tune.type, kAudioMp3);
        EXPECT_EQ(Opt(tune.Title()), f.title);
        EXPECT_EQ(Opt(tune.Artist()), f.artist);
        EXPECT_EQ(Opt(tune.Album()), f.album);
        EXPECT_EQ(Opt(tune.Year()), f.year);
        EXPECT_EQ(Opt(tune.Tag(kTagComment)), f.comment);
        EXPECT_EQ(Opt(tune.Track()), f.track);
        EXPECT_EQ(Opt(tune.Genre()), f.genre);
        EXPECT_EQ(tune.duration, f.duration);

        // Where the rules agree with the real play time, ffprobe agrees too.
        double probed = std::atof(testing_support::ReadFileBytes(path + ".duration").c_str());
        // Both sides are cut to whole seconds. For MPEG 2 the doubled samples make up for the
        // halved frames: 40 x 1152 and 80 x 576 are both 46080 samples, which at 22050 Hz last
        // 2.09 s.
        EXPECT_EQ(tune.duration, static_cast<std::uint32_t>(probed));

        std::string bytes = testing_support::ReadFileBytes(path);
        // An ID3v2 size leaves out its own ten-byte header, hence the 10. Counting has to start
        // behind the tag, since tag bytes that look like frames would add to the count.
        std::size_t start = HasId3v2Header(Span(bytes)) ? 10 + Id3v2TagSize(Span(bytes).data()) : 0;
        EXPECT_EQ(CountMpegFrames(Span(bytes).subspan(start)).frames, f.frames);
    }
}

TEST(Mp3RealFiles, StraySyncPatternsDoNotSetTheRate) {
    // The 144-rule length lands inside lame's MPEG 2.5 frames, and the last
    // synchronised word met there reads as MPEG 1 Layer I at 44100 Hz. The
    // 8000 Hz Layer III frames that make up the count give its rate: 84 x
    // 1152 / 8000 = 12.1 s (the real play time is 12.85 s; the 144 rule halves
    // the frames and doubles the samples).
    std::string path = TestDataDir() + "\\mp3_mpeg25_vbr.mp3";
    TuneRecord tune;
    ASSERT_TRUE(ReadTune(path, tune));
    EXPECT_EQ(tune.duration, 12u);
    // The bytes are counted from offset 0. The temporary string lasts until the call returns, and
    // the result holds no reference to it.
    MpegFrameCount count = CountMpegFrames(Span(testing_support::ReadFileBytes(path)));
    EXPECT_EQ(count.frames, 84u);
    EXPECT_EQ(count.sampleRate, 8000u);
    // The layer is kept as the header's two-bit code, which runs backwards: 1 is Layer III, 2 is
    // Layer II and 3 is Layer I.
    EXPECT_EQ(count.layer, 1);
}

TEST(Mp3RealFiles, TextIsDeclined) {
    TuneRecord tune;
    EXPECT_FALSE(ReadTune(TestDataDir() + "\\mp3_not_audio.txt", tune));
}

TEST(Mp3RealFiles, FirstHeaderForTheReport) {
    struct Case {
        const char* name;
        const char* version;
        const char* layer;
        std::uint32_t kbps, rate;
        const char* mode;
    } cases[] = {
        {"mp3_cbr128.mp3", "MPEG Version 1 (ISO/IEC 11172-3)", "Layer-3", 128, 44100, "Single channel"},
        {"mp3_id3v23.mp3", "MPEG Version 1 (ISO/IEC 11172-3)", "Layer-3", 128, 44100, "Single channel"},
        {"mp3_mpeg2.mp3", "MPEG Version 2 (ISO/IEC 13818-3)", "Layer-3", 64, 22050, "Single channel"},
        {"mp3_mpeg25.mp3", "MPEG Version 2.5", "Layer-3", 32, 11025, "Single channel"},
        {"mp3_layer2.mp2", "MPEG Version 1 (ISO/IEC 11172-3)", "Layer-2", 128, 44100, "Single channel"},
    };
    // The tagged file in the table shows the search beginning behind the ID3v2 tag; the others
    // have their first header found without one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TestDataDir() + "\\" + c.name;
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr);
        std::uint64_t size = 0;
        platform::GetFileSize64(file, &size);
        std::optional<MpegHeader> header = ReadFirstMpegHeader(file, static_cast<std::uint32_t>(size));
        // Closed before the assertion below, which would leave the test at once and keep the file
        // open.
        platform::CloseFile(file);
        ASSERT_TRUE(header.has_value());
        EXPECT_STREQ(MpegVersionText(*header), c.version);
        EXPECT_STREQ(MpegLayerText(*header), c.layer);
        EXPECT_EQ(MpegBitrateKbps(*header), c.kbps);
        EXPECT_EQ(MpegSampleRate(*header), c.rate);
        EXPECT_STREQ(MpegModeText(*header), c.mode);
    }
}

// ---- ID3v2 ---------------------------------------------------------------------

TEST(Mp3Id3v2, Version2FramesAndKeys) {
    std::string body = FrameV2("TT2", Latin1("Title")) + FrameV2("TP1", Latin1("Artist")) +
                       FrameV2("TAL", Latin1("Album")) + FrameV2("TYE", Latin1("1984")) +
                       FrameV2("TCM", Latin1("Composer")) + FrameV2("COM", Latin1("Comment")) +
                       FrameV2("TRK", Latin1("4/9")) + FrameV2("TCO", Latin1("(8)"));
    // Flags are 0 and the ids have three letters. The genre "(8)" is looked up in the genre table,
    // while the track "4/9" stays as written.
    TuneRecord tune = ParseId3v2(Id3v2(2, 0, body));
    EXPECT_EQ(tune.type, kAudioMp3);
    EXPECT_EQ(Opt(tune.Title()), "Title");
    EXPECT_EQ(Opt(tune.Artist()), "Artist");
    EXPECT_EQ(Opt(tune.Album()), "Album");
    EXPECT_EQ(Opt(tune.Year()), "1984");
    EXPECT_EQ(Opt(tune.Tag(kTagComment)), "Comment");  // COM, not TCM
    EXPECT_EQ(Opt(tune.Track()), "4/9");
    EXPECT_EQ(Opt(tune.Genre()), "Jazz");
}

TEST(Mp3Id3v2, Version2Utf16FramesAreReadLikeLatin1) {
    // The two frames use opposite byte orders, so the mark in each frame must be obeyed. The genre
    // number can be found in "(17)" only once the text has been decoded.
    std::string body = FrameV2("TT2", Utf16(u"Song")) + FrameV2("TCO", Utf16(u"(17)", true));
    TuneRecord tune = ParseId3v2(Id3v2(2, 0, body));
    EXPECT_EQ(Opt(tune.Title()), "Song");
    EXPECT_EQ(Opt(tune.Genre()), "Rock");
}

// Covers where the walk over the frames starts and stops. The padding case gives the zero id a
// body of two bytes, so the id itself has to end the walk, not a zero size. The frame past the tag
// is 12 bytes cut to 11 before the tag size is computed, so it claims one byte more than the tag
// holds. In the extended header cases the size field and six zeros make up the ten bytes skipped,
// whether the size says 6 or 99.
TEST(Mp3Id3v2, FrameWalk) {
    struct Case {
        const char* what;
        std::string tag;
        const char* title;
        const char* artist;
    } cases[] = {
        {"unknown frames are skipped", Id3v2(3, 0, FrameV3("TXXX", Latin1("x")) + FrameV3("TIT2", Latin1("T"))), "T",
         "<none>"},
        {"the first of two titles wins",
         Id3v2(3, 0, FrameV3("TIT2", Latin1("One")) + FrameV3("TIT2", Latin1("Two"))), "One", "<none>"},
        {"a zero-size frame ends the walk",
         Id3v2(3, 0, FrameV3("TIT2", "") + FrameV3("TPE1", Latin1("A"))), "Path Title", "<none>"},
        {"padding ends the walk",
         Id3v2(3, 0, FrameV3("TIT2", Latin1("T")) + FrameV3(std::string(4, '\0'), "xx") + FrameV3("TPE1", Latin1("A"))),
         "T", "<none>"},
        {"a frame past the tag ends the walk; earlier values stay",
         Id3v2(3, 0, FrameV3("TIT2", Latin1("T")) + FrameV3("TPE1", Latin1("A")).substr(0, 11)), "T", "<none>"},
        {"a frame needing exactly the remaining bytes is read",
         Id3v2(3, 0, FrameV3("TPE1", Latin1("A"))), "Path Title", "A"},
        {"version 4 sizes are 7-bit groups",
         Id3v2(4, 0, FrameV4("TIT2", Latin1(std::string(200, 'L'))) + FrameV4("TPE1", Latin1("A"))),
         "<200 L>", "A"},
        {"version 3 sizes are plain 32-bit",
         Id3v2(3, 0, FrameV3("TIT2", Latin1(std::string(200, 'L'))) + FrameV3("TPE1", Latin1("A"))),
         "<200 L>", "A"},
        {"extended header of versions 3 and 4 is taken as 10 bytes",
         Id3v2(3, 0x40, BigEndian(6, 4) + std::string(6, '\0') + FrameV3("TIT2", Latin1("T"))), "T", "<none>"},
        {"whatever size it states",
         Id3v2(4, 0x40, SyncSafe(99) + std::string(6, '\0') + FrameV4("TIT2", Latin1("T"))), "T", "<none>"},
        {"version 2 has no extended header", Id3v2(2, 0x40, FrameV2("TT2", Latin1("T"))), "T", "<none>"},
        {"an extended header larger than the tag", Id3v2(3, 0x40, std::string(4, '\0')), "Path Title", "<none>"},
        {"version 4 recording time gives no year",
         Id3v2(4, 0, FrameV4("TDRC", Latin1("2003")) + FrameV4("TIT2", Latin1("T"))), "T", "<none>"},
        {"an empty tag", Id3v2(3, 0, ""), "Path Title", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TuneRecord tune = ParseId3v2(c.tag);
        std::string title = Opt(tune.Title());
        // Shortens the long title for the table. The comparison with exactly 200 letters also
        // shows that the frame size was read right; a wrong size would give another length or
        // none.
        if (title == std::string(200, 'L')) title = "<200 L>";
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(Opt(tune.Artist()), c.artist);
        // Holds for every row, but matters for the one with TDRC, whose "2003" must not become the
        // year.
        EXPECT_FALSE(tune.Year().has_value());
        EXPECT_EQ(tune.type, kAudioMp3);
    }
}

TEST(Mp3Id3v2, WalkStaysInsideTheTagAndTheSpan) {
    // The tag size says 11 bytes; a complete frame follows it but is not part of the tag.
    std::string tag = Id3v2(3, 0, FrameV3("TIT2", Latin1("T"))) + FrameV3("TPE1", Latin1("A"));
    // The second frame lies behind the size stated in the tag header, though inside the span, so
    // the stated size must be what ends the walk.
    EXPECT_FALSE(ParseId3v2(tag).Artist().has_value());
    // A header claiming more than the span holds: only the bytes held are walked.
    std::string cut = Id3v2(3, 0, FrameV3("TIT2", Latin1("T")) + std::string(100, 'x'));
    // Drops the filler but leaves the header as built, so the stated size is now 100 bytes more
    // than the span has. The complete title frame must still be read.
    cut.resize(cut.size() - 100);
    EXPECT_EQ(Opt(ParseId3v2(cut).Title()), "T");
    // Three bytes are less than a tag header, so no field is read and the title comes from the
    // path.
    EXPECT_EQ(Opt(ParseId3v2("ID3").Title()), "Path Title");
}

TEST(Mp3Id3v2, TextDecoding) {
    // Strings with inner zeros are built with an explicit length, as a plain literal would end at
    // the first one. The rows show a difference between the encodings: Latin-1 keeps a zero
    // between letters and drops those at the end, while UTF-16 leaves out a zero unit in the
    // middle, so "Abc", zero, "Def" becomes "AbcDef".
    const std::pair<std::string, std::string> cases[] = {
        {Latin1("  Spaced \t"), "Spaced"},
        {Latin1(std::string("Name\0\0\0", 7)), "Name"},
        {Latin1(std::string("A\0B", 3)), std::string("A\0B", 3)},
        {Latin1("\xE9t\xE9"), "\xE9t\xE9"},
        {Utf16(std::u16string(u"Abc\0Def", 7)), "AbcDef"},
        {Utf16(u"Big", true), "Big"},
        {Utf16(u" x "), "x"},
        {Utf16(u"\u00E9\u20AC\u4E2D"), "\xE9\x80?"},  // above 0xFF: the ANSI code page, '?' when it has none
        {Utf16(u"Odd") + "Q", "Odd"},                   // an odd last byte is no unit
        {Utf16(u"NoMark", false, false), ""},
        {Utf16(u""), ""},
        {"\x01\xFF", ""},
        {"\x02" + std::string("\0B", 2), ""},  // UTF-16 without a mark (version 4): not read
        {"\x03UTF8", ""},
        {"", ""},
        {std::string(1, '\0'), ""},
    };
    // An unreadable encoding and a missing text give the same empty string, so the body is printed
    // to tell which row failed.
    for (const auto& [body, value] : cases) EXPECT_EQ(DecodeId3v2Text(Span(body)), value) << body;
}

TEST(Mp3Id3v2, GenreRule) {
    // A number in parentheses that is in the table replaces the whole text, wherever it stands:
    // "Pop (0)" becomes "Blues". Otherwise the first ASCII letter of each word is raised and the
    // rest is left, so "ROCK" stays. Digits and high bytes before that letter are passed over, as
    // in "12Bar", and a parenthesis inside a word starts no new one, as in "X(abc".
    const std::pair<const char*, const char*> cases[] = {
        {"(17)", "Rock"},
        {"(17)Rock", "Rock"},
        {"(200)", "(200)"},
        {"hip hop", "Hip Hop"},
        {"rock & roll", "Rock & Roll"},
        {"12bar blues", "12Bar Blues"},
        {"Rock (live)", "Rock (Live)"},
        {"ROCK", "ROCK"},
        {"Pop (0)", "Blues"},
        {"( 125)", "Dance Hall"},
        {"(+4)", "Disco"},
        {"(-0)", "Blues"},
        {"(-1)", "(-1)"},
        {"(126)", "(126)"},
        {"(99999999999999999999)", "(99999999999999999999)"},
        {"(4294967313)", "(4294967313)"},  // 2^32 + 17 stays out of range
        {"x(abc", "X(abc"},
        {"(", "("},
        {"\xE9lan vital", "\xE9Lan Vital"},  // high bytes are not letters
        {"\tjazz", "\tJazz"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ApplyId3v2GenreRule(in), out) << in;

    // The rule applies to the genre frame only, for either encoding.
    TuneRecord tune = ParseId3v2(Id3v2(3, 0, FrameV3("TCON", Utf16(u"(17)")) + FrameV3("TALB", Latin1("hip hop"))));
    // The album has the same kind of text as a genre row above, and its small letters must
    // survive.
    EXPECT_EQ(Opt(tune.Genre()), "Rock");
    EXPECT_EQ(Opt(tune.Album()), "hip hop");
}

// ---- ID3v1 ---------------------------------------------------------------------

TEST(Mp3Id3v1, Fields) {
    // Genre 0 is both "Blues" and what an unfilled tag holds, so it counts only beside a title;
    // genre 17 counts without one. A zero marker with a non-zero track byte gives a track and a
    // 28-byte comment. With marker 0x20 the last two bytes belong to the comment, which then ends
    // in a space and \x07, and no track is reported.
    struct Case {
        const char* what;
        V1Fields fields;
        const char* title;
        const char* artist;
        const char* comment;
        const char* track;
        const char* genre;
    } cases[] = {
        {"all zero", {}, "Path Title", "<none>", "<none>", "<none>", "Unknown"},
        {"title and genre 0", {.title = "X"}, "X", "<none>", "<none>", "<none>", "Blues"},
        {"genre 255", {.title = "X", .genre = 255}, "X", "<none>", "<none>", "<none>", "Unknown"},
        {"genre 125", {.title = "X", .genre = 125}, "X", "<none>", "<none>", "<none>", "Dance Hall"},
        {"genre 126", {.title = "X", .genre = 126}, "X", "<none>", "<none>", "<none>", "Unknown"},
        {"genre 17 without title", {.genre = 17}, "Path Title", "<none>", "<none>", "<none>", "Rock"},
        {"blank title counts as absent", {.title = "   ", .genre = 0}, "Path Title", "<none>", "<none>", "<none>",
         "Unknown"},
        {"title starting with NUL is empty", {.title = std::string("\0Hidden", 7)}, "Path Title", "<none>",
         "<none>", "<none>", "Unknown"},
        {"fields are trimmed", {.title = "  Song  ", .artist = "  Abba  "}, "Song", "Abba", "<none>", "<none>",
         "Blues"},
        {"track and 28-byte comment",
         {.title = "X", .comment = std::string(30, 'C'), .marker = 0, .track = 7}, "X", "<none>",
         "CCCCCCCCCCCCCCCCCCCCCCCCCCCC", "7", "Blues"},
        {"track 255", {.title = "X", .marker = 0, .track = 255}, "X", "<none>", "<none>", "255", "Blues"},
        {"marker set: no track, 30-byte comment",
         {.title = "X", .comment = std::string(28, 'C'), .marker = 0x20, .track = 7}, "X", "<none>",
         "CCCCCCCCCCCCCCCCCCCCCCCCCCCC \x07", "<none>", "Blues"},
        {"short comment starting with NUL is none",
         {.title = "X", .comment = std::string("\0C", 2), .marker = 0, .track = 0}, "X", "<none>", "<none>",
         "<none>", "Blues"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The builder's zero filling matters here: with marker and track left at -1, an empty
        // comment still leaves both bytes 0, which must give no track.
        TuneRecord tune = ParseId3v1(Id3v1(c.fields));
        EXPECT_EQ(tune.type, kAudioMp3);
        EXPECT_EQ(Opt(tune.Title()), c.title);
        EXPECT_EQ(Opt(tune.Artist()), c.artist);
        EXPECT_EQ(Opt(tune.Tag(kTagComment)), c.comment);
        EXPECT_EQ(Opt(tune.Track()), c.track);
        EXPECT_EQ(Opt(tune.Genre()), c.genre);
    }
}

TEST(Mp3Id3v1, AlbumAndYearKeepInnerBytes) {
    TuneRecord tune = ParseId3v1(Id3v1({.album = std::string("AB\0C", 4), .year = "1999"}));
    // The 26 zeros that fill the field are dropped, but the one between the letters stays. A zero
    // in the first place is different: it empties the field, as the title and comment rows above
    // show.
    EXPECT_EQ(Opt(tune.Album()), std::string("AB\0C", 4));
    EXPECT_EQ(Opt(tune.Year()), "1999");
}

TEST(Mp3GenreTable, HasAllNames) {
    // A missing entry in the table would show up as a null pointer, and the index is printed to
    // find it.
    for (std::uint32_t i = 0; i < kId3GenreCount; ++i) EXPECT_NE(Id3GenreName(i), nullptr) << i;
    EXPECT_STREQ(Id3GenreName(0), "Blues");
    EXPECT_STREQ(Id3GenreName(17), "Rock");
    // Compared byte for byte, so the table has to keep this spelling.
    EXPECT_STREQ(Id3GenreName(67), "Psychadelic");
    EXPECT_STREQ(Id3GenreName(125), "Dance Hall");
    // Must stay in step with the ID3v1 rows, where genre 125 has a name and 126 gives "Unknown".
    EXPECT_EQ(Id3GenreName(126), nullptr);
}

// ---- MPEG headers and frames ---------------------------------------------------

TEST(Mp3MpegHeader, TablesAndLengths) {
    struct Case {
        std::uint32_t header;
        std::uint32_t kbps, rate, length, samples;
    } cases[] = {
        {kMpeg1L3, 128, 44100, 417, 1152},
        {kMpeg1L3 | 0x200, 128, 44100, 418, 1152},  // padded
        {0xFFFBE000, 320, 44100, 1044, 1152},        // MPEG 1 Layer III index 14
        {0xFFFFE000, 448, 44100, (12 * 448000 / 44100) * 4, 384},  // MPEG 1 Layer I index 14
        {0xFFFF1200, 32, 44100, (12 * 32000 / 44100 + 1) * 4, 384},  // Layer I padding is a 4-byte slot
        {0xFFFDE000, 384, 44100, 144 * 384000 / 44100, 1152},  // MPEG 1 Layer II index 14
        {kMpeg2L3, 64, 22050, 417, 1152},             // 144 and 1152 for MPEG 2 as well
        {0xFFF3E000, 160, 22050, 144 * 160000 / 22050, 1152},
        {0xFFF7E000, 256, 22050, (12 * 256000 / 22050) * 4, 384},  // MPEG 2 Layer I index 14
        {0xFFE31000, 8, 11025, 144 * 8000 / 11025, 1152},  // MPEG 2.5 index 1
        {0xFFE31800, 8, 8000, 144, 1152},
        {0xFFFB9400, 128, 48000, 384, 1152},
        {0xFFFB9800, 128, 32000, 576, 1152},
    };
    for (const Case& c : cases) {
        MpegHeader h = DecodeMpegHeader(c.header);
        // Printed in decimal, as the header is passed on as a plain number.
        SCOPED_TRACE(c.header);
        EXPECT_TRUE(IsValidMpegHeader(h));
        EXPECT_EQ(MpegBitrateKbps(h), c.kbps);
        EXPECT_EQ(MpegSampleRate(h), c.rate);
        EXPECT_EQ(MpegFrameLength(h), c.length);
        EXPECT_EQ(MpegSamplesPerFrame(h.layer), c.samples);
    }
}

TEST(Mp3MpegHeader, Validity) {
    // Every valid header gives a frame length of at least 24 bytes, so no walk can stall.
    for (std::uint32_t fields = 0; fields < (1u << 13); ++fields) {
        // The 13 bits run through version, layer, protection, bitrate, sample rate, padding and
        // private bit, with the eleven sync bits set. The low eight bits, from the channel mode to
        // the emphasis, stay 0 because they have no part in the frame length.
        MpegHeader h = DecodeMpegHeader(0xFFE00000u | fields << 8);
        if (IsValidMpegHeader(h)) {
            EXPECT_GE(MpegFrameLength(h), 24u) << fields;
        }
    }
    // Each rejected value differs from the valid first one in a single field, so a failing row
    // points to the check for that field.
    const std::pair<std::uint32_t, bool> cases[] = {
        {kMpeg1L3, true},
        {kMpeg1L3 & ~0x00200000u, false},  // a sync bit missing
        {0xFFEB9000, false},               // version 1 is reserved
        {0xFFF99000, false},               // layer 0
        {0xFFFBF000, false},               // bitrate index 15
        {0xFFFB9C00, false},               // sample-rate index 3
    };
    for (auto [header, valid] : cases) {
        EXPECT_EQ(IsValidMpegHeader(DecodeMpegHeader(header)), valid) << std::hex << header;
        EXPECT_EQ(IsReportableMpegHeader(DecodeMpegHeader(header)), valid) << std::hex << header;
    }
    // Free format (bitrate index 0) may be reported but is never counted.
    MpegHeader free = DecodeMpegHeader(0xFFFB0000);
    // A length of 0 would leave a walk that steps by frame length standing still. That is why the
    // check used for counting must refuse this header while the one for the report takes it.
    EXPECT_FALSE(IsValidMpegHeader(free));
    EXPECT_TRUE(IsReportableMpegHeader(free));
    EXPECT_EQ(MpegBitrateKbps(free), 0u);
    EXPECT_EQ(MpegFrameLength(free), 0u);
}

TEST(Mp3MpegHeader, ReportTexts) {
    // MPEG 1 Layer III, CRC, 128 kbit/s, 44100, padded, private, joint stereo
    // with mode extension 2, copyrighted, original, emphasis 3.
    MpegHeader h = DecodeMpegHeader(0xFFFA9000 | 0x200 | 0x100 | 0x40 | 0x20 | 0x08 | 0x04 | 0x03);
    EXPECT_STREQ(MpegVersionText(h), "MPEG Version 1 (ISO/IEC 11172-3)");
    EXPECT_STREQ(MpegLayerText(h), "Layer-3");
    // The protection bit works in reverse: clear, as in 0xFFFA, means that a CRC follows, and set,
    // as in 0xFFFB, means there is none.
    EXPECT_STREQ(MpegProtectionText(h), "Protected by CRC (16bit crc follows header)");
    EXPECT_STREQ(MpegPaddingText(h), "Frame is padded with one extra slot");
    EXPECT_STREQ(MpegPrivateText(h), "Private bit is set");
    EXPECT_STREQ(MpegModeText(h), "Joint stereo");
    // In Layer III the two extension bits are separate switches, the upper for MS stereo and the
    // lower for intensity stereo, so 2 turns on MS alone.
    EXPECT_STREQ(MpegModeExtensionText(h), "Intensity stereo OFF - MS stereo ON");
    EXPECT_STREQ(MpegCopyrightText(h), "Audio is copyrighted");
    EXPECT_STREQ(MpegOriginalText(h), "Original media");
    EXPECT_STREQ(MpegEmphasisText(h), "CCIT J.17 emphasis");

    // MPEG 2.5 Layer II, no CRC, nothing set, mode extension 3 as bands.
    MpegHeader g = DecodeMpegHeader(0xFFE59000 | 0x30);
    EXPECT_STREQ(MpegVersionText(g), "MPEG Version 2.5");
    EXPECT_STREQ(MpegLayerText(g), "Layer-2");
    EXPECT_STREQ(MpegProtectionText(g), "Not protected");
    EXPECT_STREQ(MpegPaddingText(g), "Frame is not padded");
    EXPECT_STREQ(MpegPrivateText(g), "Private bit is not set");
    EXPECT_STREQ(MpegModeText(g), "Stereo");
    // In Layer II the same two bits name a range of bands instead: 3 means from band 16 on. The
    // text depends on the layer and the extension, and is given here although the mode is plain
    // stereo.
    EXPECT_STREQ(MpegModeExtensionText(g), "Bands 16 to 31");
    EXPECT_STREQ(MpegCopyrightText(g), "Audio is not copyrighted");
    EXPECT_STREQ(MpegOriginalText(g), "Copy of original media");
    EXPECT_STREQ(MpegEmphasisText(g), "No emphasis");
    // The reserved codes, version 1 and layer 0, must still give a text, because the text
    // functions can be called on a header that was never checked.
    EXPECT_STREQ(MpegVersionText(DecodeMpegHeader(0xFFEB9000)), "reserved");
    EXPECT_STREQ(MpegLayerText(DecodeMpegHeader(0xFFF99000)), "reserved");
}

std::string Padded(std::string bytes, std::size_t size) {
    // Cuts as well as fills: a string longer than the size loses its end, which one of the frame
    // check rows relies on.
    bytes.resize(size, '\0');
    return bytes;
}

TEST(Mp3MpegFrames, FrameCheck) {
    const std::string frame = MpegFrame(kMpeg1L3);  // 417 bytes
    // Has no 0xFF byte, so no synchronised word can begin inside it.
    const std::string junk(7, '\x11');
    const std::string invalid = BigEndian(0xFFFBF000, 4);  // synchronised, bitrate index 15
    // There are two ways to pass. Five frames may lie within the first 4096 bytes, with junk
    // between them but no invalid synchronised header. Or five frames follow each other without a
    // gap from a start inside those bytes, and may then run past them. For the fifth frame that
    // must fit, 2012 zeros and 5 x 417 = 2085 bytes make 4097, and Padded cuts off the last byte.
    const std::pair<const char*, std::pair<std::string, bool>> cases[] = {
        {"five frames", {Padded(Frames(kMpeg1L3, 5), 4096), true}},
        {"four frames", {Padded(Frames(kMpeg1L3, 4), 4096), false}},
        {"frames after junk", {Padded(junk + Frames(kMpeg1L3, 5), 4096), true}},
        {"junk between frames keeps the count",
         {Padded(frame + junk + frame + junk + frame + junk + frame + junk + frame, 4096), true}},
        {"an invalid synchronised header resets the count",
         {Padded(Frames(kMpeg1L3, 3) + invalid + Frames(kMpeg1L3, 4), 4096), false}},
        {"five more after the reset", {Padded(Frames(kMpeg1L3, 3) + invalid + Frames(kMpeg1L3, 5), 4096), true}},
        {"the fifth frame must fit", {Padded(std::string(4096 - 5 * 417 + 1, '\0') + Frames(kMpeg1L3, 5), 4096), false}},
        {"the fifth frame ending at the last byte", {std::string(4096 - 5 * 417, '\0') + Frames(kMpeg1L3, 5), true}},
        // Five frames of 1044 bytes (320 kbit/s) need more than 4096 bytes.
        {"five long frames in a row", {Frames(kMpeg1L3At320, 5), true}},
        {"five long frames after junk", {std::string(3000, '\0') + Frames(kMpeg1L3At320, 5), true}},
        {"a run beginning at the last byte of the window", {std::string(4095, '\0') + Frames(kMpeg1L3At320, 5), true}},
        {"a run beginning after the window", {std::string(4096, '\0') + Frames(kMpeg1L3At320, 5), false}},
        {"a run whose fifth frame is cut short", {Frames(kMpeg1L3At320, 5).substr(0, 5 * 1044 - 1), false}},
        {"long frames with a gap are no run", {Frames(kMpeg1L3At320, 3) + junk + Frames(kMpeg1L3At320, 2), false}},
        {"a long run broken by an invalid header",
         {Frames(kMpeg1L3At320, 2) + invalid + Frames(kMpeg1L3At320, 3) + std::string(1000, '\0'), false}},
        {"zeros", {std::string(4096, '\0'), false}},
        {"all 0xFF", {std::string(4096, '\xFF'), false}},
        {"too short", {Frames(kMpeg1L3, 9), false}},
    };
    // Runs every row and names the failing one by its description.
    for (const auto& [what, c] : cases) EXPECT_EQ(PassesMpegFrameCheck(Span(c.first)), c.second) << what;
}

TEST(Mp3MpegFrames, Count) {
    struct Case {
        const char* what;
        std::string audio;
        std::uint32_t frames, duration;
    } cases[] = {
        {"1000 frames at 128 kbit/s, 44100 Hz", Frames(kMpeg1L3, 1000), 1000, 26},
        {"MPEG 2 counts 1152 samples per frame", Frames(kMpeg2L3, 100), 100, 5},
        {"junk and an ID3v1 tail are stepped over",
         std::string(33, 'j') + Frames(kMpeg1L3, 100) + Padded("TAG", 128), 100, 2},
        {"a last frame that does not fit is not counted", Frames(kMpeg1L3, 100) + MpegFrame(kMpeg1L3).substr(0, 400),
         100, 2},
        // Only counted frames give the rate: not a last header that did not fit
        // (32000 Hz would make 3 s), nor a stray one among many (Layer I at
        // 48000 Hz would make 0 s).
        {"a header that does not fit", Frames(kMpeg1L3, 100) + BigEndian(0xFFFB9800, 4) + std::string(10, '\0'), 100,
         2},
        {"a stray Layer I frame", Frames(kMpeg1L3, 100) + Frames(0xFFFF1400, 1), 101, 2},
        {"the most frames decide", Frames(0xFFFF1400, 2) + Frames(kMpeg1L3, 100) + Frames(0xFFFF1400, 2), 104, 2},
        {"a tie goes to the first kind counted", Frames(0xFFFF1400, 60) + Frames(kMpeg1L3, 60), 120, 0},
        {"Layer I counts 384 samples", Frames(0xFFFF1000, 1000), 1000, 8},
        {"nothing", "", 0, 0},
        {"four bytes", BigEndian(kMpeg1L3, 4), 0, 0},
        {"zeros", std::string(5000, '\0'), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MpegFrameCount count = CountMpegFrames(Span(c.audio));
        EXPECT_EQ(count.frames, c.frames);
        // Checked apart from the count, because stray frames add to the count while their own rate
        // must not show in the duration.
        EXPECT_EQ(MpegDurationSeconds(count), c.duration);
    }
}

TEST(Mp3MpegFrames, FirstReportableHeader) {
    // The wanted header is at offset 9. The words starting at offsets 5 to 8 are synchronised too,
    // the last three reaching into that header, but each has bitrate index 15 and must be refused.
    std::string bytes = std::string(5, '\0') + "\xFF\xFF\xFF\xFF" + BigEndian(0xFFFB0000, 4) + MpegFrame(kMpeg1L3);
    std::optional<MpegHeader> header = FindFirstMpegHeader(Span(bytes));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->raw, 0xFFFB0000u);  // bitrate index 0 is accepted here
    // Every word here is synchronised and invalid, so the search has to reach the end and give up.
    EXPECT_FALSE(FindFirstMpegHeader(Span(std::string(100, '\xFF'))).has_value());
    EXPECT_FALSE(FindFirstMpegHeader(Span(BigEndian(kMpeg1L3, 4))).has_value());  // needs more than 4 bytes
}

// ---- The whole reader on crafted files -----------------------------------------

struct FileCase {
    // Duration, title and genre are compared for accepted files only; rows for declined files fill
    // them with 0 and empty strings.
    const char* what;
    std::string bytes;
    bool accepted;
    std::uint32_t duration;
    const char* title;
    const char* genre;
};

TEST(Mp3Reader, CraftedFiles) {
    // The two tags have different titles, so the result shows which one was used, and only this
    // one has a genre.
    const std::string v1 = Id3v1({.title = "V1 Title", .artist = "V1 Artist", .genre = 17});
    const std::string v2 = Id3v2(3, 0, FrameV3("TIT2", Latin1("V2 Title")) + std::string(64, '\0'));
    // A file with a tag is accepted even without frames and then lasts 0 s, but it needs at least
    // 128 bytes; an untagged one must pass the frame check, which 4095 bytes cannot. Where an
    // ID3v2 tag lacks a title, the one from ID3v1 is not taken: the title is the file name, while
    // the genre still comes from ID3v1.
    const FileCase cases[] = {
        {"1000 untagged frames", Frames(kMpeg1L3, 1000), true, 26, "Song", "Unknown"},
        {"ID3v2 then frames", v2 + Frames(kMpeg1L3, 1000), true, 26, "V2 Title", "Unknown"},
        {"ID3v2, frames and ID3v1", v2 + Frames(kMpeg1L3, 1000) + v1, true, 26, "V2 Title", "Rock"},
        {"ID3v2 without title and ID3v1 with one", Id3v2(3, 0, FrameV3("TPE1", Latin1("A"))) + v1, true, 0, "Song",
         "Rock"},
        // Frames inside the tag are not audio.
        {"frames inside the ID3v2 tag are skipped",
         Id3v2(3, 0, FrameV3("PRIV", Frames(kMpeg1L3, 50))) + Frames(kMpeg1L3, 1000), true, 26, "Song", "Unknown"},
        {"200 bytes with only ID3v1", std::string(72, 'x') + v1, true, 0, "V1 Title", "Rock"},
        {"4095 bytes of frames without tags", Frames(kMpeg1L3, 10).substr(0, 4095), false, 0, "", ""},
        {"4096 bytes of junk", std::string(4096, 'x'), false, 0, "", ""},
        {"nine bytes", std::string("ID3\x03\0\0\0\0\0", 9), false, 0, "", ""},
        {"an empty file", "", false, 0, "", ""},
        {"ID3v2 in a file shorter than 128 bytes", Id3v2(3, 0, FrameV3("TIT2", Latin1("T"))), false, 0, "", ""},
        {"127 bytes with ID3v1 cut short", v1.substr(0, 127), false, 0, "", ""},
    };
    ScratchDir dir;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file. Its name supplies the title "Song" expected where no
        // tag title is used.
        std::string path = dir.File("Song.mp3");
        WriteFileBytes(path, c.bytes);
        TuneRecord tune;
        ASSERT_EQ(ReadTune(path, tune), c.accepted);
        // Nothing is promised about the record of a declined file, so its fields are not looked
        // at.
        if (!c.accepted) continue;
        EXPECT_EQ(tune.type, kAudioMp3);
        EXPECT_EQ(tune.duration, c.duration);
        EXPECT_EQ(Opt(tune.Title()), c.title);
        EXPECT_EQ(Opt(tune.Genre()), c.genre);
        EXPECT_EQ(tune.size, c.bytes.size());
    }
}

TEST(Mp3Reader, DurationCountStopsAtTheRecordSize) {
    ScratchDir dir;
    std::string path = dir.File("a.mp3");
    WriteFileBytes(path, Frames(kMpeg1L3, 1000));
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    TuneRecord tune;
    tune.path = path;
    // Half of the 417000 bytes written. Counting the whole file would give 26 s, so the result
    // tells whether the record's size or the real one was the limit.
    tune.size = 417 * 500;  // as an older size would say
    EXPECT_TRUE(ReadMp3File(file, tune));
    EXPECT_EQ(tune.duration, 13u);  // trunc(500 x 1152 / 44100)
    // The search is bounded by the size passed in as well: a header needs more than its own four
    // bytes, although the file has plenty.
    EXPECT_FALSE(ReadFirstMpegHeader(file, 4).has_value());
    platform::CloseFile(file);
}

TEST(Mp3Reader, ReportSearchStartsAfterTheTag) {
    ScratchDir dir;
    std::string path = dir.File("a.mp3");
    // The tag's body holds a valid header; the search must not see it.
    std::string bytes = Id3v2(3, 0, FrameV3("PRIV", MpegFrame(kMpeg1L3))) + "\xFF\xFF\xFF\xFF" + MpegFrame(kMpeg2L3);
    WriteFileBytes(path, bytes);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    // The header inside the tag is MPEG 1 and the one behind it MPEG 2, so the raw value tells
    // which was found. The 0xFF bytes between them must be passed over as invalid.
    std::optional<MpegHeader> header = ReadFirstMpegHeader(file, static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->raw, kMpeg2L3);
    platform::CloseFile(file);

    // A tag that claims to reach past the end leaves nothing to search.
    WriteFileBytes(path, Id3v2(3, 0, "").substr(0, 6) + SyncSafe(1 << 20) + MpegFrame(kMpeg1L3));
    file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    // The file has 10 + 417 = 427 bytes, but its tag claims 1048576. The frame at offset 10
    // therefore counts as tag content and must not be found.
    EXPECT_FALSE(ReadFirstMpegHeader(file, 10 + 417).has_value());
    platform::CloseFile(file);
}

// ---- The walks over a file read in chunks ------------------------------------

// The count and the report's search over `audio` as a file read `capacity`
// bytes at a time, from `offset` on, agree with the same over the bytes in memory.
void ExpectChunkedWalksAgree(const std::string& audio, std::size_t capacity, const std::string& before = "") {
    // Adds the chunk size to the trace of the calling test, since one set of bytes is run with
    // many sizes. A failed ASSERT leaves this helper only, and the caller goes on with the next
    // size.
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    ScratchDir dir;
    std::string path = dir.File("a.mp3");
    WriteFileBytes(path, before + audio);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    // The walk over memory is the yardstick here. The tests above check its results against fixed
    // numbers, so this helper needs none of its own.
    const MpegFrameCount expected = CountMpegFrames(Span(audio));
    // The window begins behind `before` and covers the audio alone, so a wrong start would bring
    // bytes into the count that the walk over memory never saw.
    ByteWindow counted(file, before.size(), audio.size(), capacity);
    const MpegFrameCount count = CountMpegFrames(counted);
    // A failed read also gives a count of 0, so without this check an expected count of 0 could
    // hide one.
    EXPECT_FALSE(counted.Failed());
    EXPECT_EQ(count.frames, expected.frames);
    EXPECT_EQ(count.sampleRate, expected.sampleRate);
    EXPECT_EQ(count.layer, expected.layer);
    const std::optional<MpegHeader> first = FindFirstMpegHeader(Span(audio));
    // The search gets a window of its own over the same range, so nothing depends on where the
    // count left the first.
    ByteWindow searched(file, before.size(), audio.size(), capacity);
    const std::optional<MpegHeader> found = FindFirstMpegHeader(searched);
    // Fatal, because the comparison below reads both values and needs them to be present or
    // missing together.
    ASSERT_EQ(found.has_value(), first.has_value());
    if (found) {
        EXPECT_EQ(found->raw, first->raw);
    }
    platform::CloseFile(file);
}

TEST(Mp3MpegFrames, WalksOverChunksAgreeWithTheBytesInMemory) {
    const std::string frame = MpegFrame(kMpeg1L3);  // 417 bytes
    // Holds three valid frames, so a window starting too early would count frames that are not
    // part of the audio.
    const std::string tag = Id3v2(3, 0, FrameV3("PRIV", Frames(kMpeg1L3, 3)));
    const struct {
        const char* what;
        std::string audio;
    } cases[] = {
        {"frames back to back", Frames(kMpeg1L3, 30)},
        {"junk, mixed kinds and an ID3v1 tail", std::string(3, 'j') + Frames(kMpeg1L3, 20) + std::string(7, '\xFF') +
                                                    Frames(0xFFFF1400, 3) + Frames(kMpeg2L3, 5) + Padded("TAG", 128)},
        {"a last frame that does not fit", Frames(kMpeg1L3, 10) + frame.substr(0, 400)},
        {"a last header with four bytes after it", Frames(kMpeg1L3, 10) + BigEndian(kMpeg1L3, 4) + "x"},
        {"a header in the last four bytes", Frames(kMpeg1L3, 10) + BigEndian(kMpeg1L3, 4)},
        {"a free-format header before the frames", BigEndian(0xFFFB0000, 4) + Frames(kMpeg1L3, 5)},
        {"synchronised words only", std::string(2000, '\xFF')},
        {"five bytes", BigEndian(kMpeg1L3, 4) + "x"},
        {"four bytes", BigEndian(kMpeg1L3, 4)},
        {"nothing", ""},
    };
    // Sizes of 1 and 3 spread even a four-byte header over several chunks. Those from 416 to 419
    // lie around the frame length of 417: with 416 the first chunk stops a byte short of the
    // second frame, and with 418 it takes one byte of that frame's header.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Chunk ends inside headers and frames, at their edges, a file of
        // exactly one chunk and one a byte longer.
        for (std::size_t capacity : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{416},
                                     std::size_t{417}, std::size_t{418}, std::size_t{419}, std::size_t{1000},
                                     c.audio.size(), c.audio.size() - 1, kByteWindowSize})
            if (capacity > 0) ExpectChunkedWalksAgree(c.audio, capacity);
        // The tag is 10 + 10 + 3 x 417 = 1271 bytes long, so the chunks start at an offset that is
        // no multiple of 419.
        ExpectChunkedWalksAgree(c.audio, 419, tag);  // the audio after a tag
    }
    for (const char* name : {"mp3_cbr128.mp3", "mp3_mpeg25_vbr.mp3", "mp3_layer2.mp2"}) {
        SCOPED_TRACE(name);
        // Whole files, with any tag left in: both walks see the same bytes, so no start has to be
        // worked out. Lengths and junk from real encoders give chunk edges that the built rows do
        // not.
        const std::string bytes = testing_support::ReadFileBytes(TestDataDir() + "\\" + name);
        for (std::size_t capacity : {std::size_t{5}, std::size_t{4097}, kByteWindowSize})
            ExpectChunkedWalksAgree(bytes, capacity);
    }
}

TEST(Mp3MpegFrames, AFileShorterThanItsRecordedSizeCountsNothing) {
    // As when the file shrank between taking its size and reading it.
    ScratchDir dir;
    std::string path = dir.File("a.mp3");
    WriteFileBytes(path, Frames(kMpeg1L3, 100));
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    for (std::size_t capacity : {std::size_t{1000}, kByteWindowSize}) {
        SCOPED_TRACE(capacity);
        // The file has 41700 bytes and the window claims 46700, so the walk meets valid frames
        // before the missing part. With chunks of 1000 bytes many of them have been read by then,
        // and the count must still come out as 0.
        ByteWindow counted(file, 0, 417 * 100 + 5000, capacity);
        EXPECT_EQ(CountMpegFrames(counted).frames, 0u);  // not the frames read before the end
        // This flag is what tells a failed walk from audio that really has no frames.
        EXPECT_TRUE(counted.Failed());
        // Starts ten bytes before the real end, inside the zeros of the last frame. The search
        // thus finds no header in what exists and must report the failure when it asks for the
        // rest.
        ByteWindow searched(file, 417 * 100 - 10, 5000, capacity);
        EXPECT_FALSE(FindFirstMpegHeader(searched).has_value());
        EXPECT_TRUE(searched.Failed());
    }
    platform::CloseFile(file);
}

}  // namespace
