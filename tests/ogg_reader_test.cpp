// The Ogg Vorbis reader on files made by oggenc and vorbiscomment, and on
// crafted pages for the cases encoders do not produce.
#include "readers/ogg_reader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "audio_fixture.h"
#include "test_support.h"

namespace {

using audio_fixture::CommentList;
using audio_fixture::Le32;
using audio_fixture::Le64;

// A page with the given segment table and body, as they are (no checks).
std::string RawPage(std::uint32_t sequence, std::uint64_t granule, const std::vector<std::uint8_t>& table,
                    const std::string& body) {
    // The fixed part of an Ogg page header is 27 bytes: 6 up to the flags, 20 for the numbers and
    // 1 for the segment count; the table and body follow. The checksum stays 0, so these pages are
    // of use just to a reader that does not verify it. Table and body are not compared, which lets
    // a case state lengths that its body does not have.
    std::string s = "OggS";
    s.push_back('\0');
    // Flag 2 marks the first page of a stream. It follows from the sequence number, so a case that
    // numbers its first page 1 also loses the flag.
    s.push_back(sequence == 0 ? '\x02' : '\0');
    s += Le64(granule) + Le32(0x1234) + Le32(sequence) + Le32(0);
    // The count is a single byte, so a table may hold at most 255 entries; a longer one would wrap
    // and state too few.
    s.push_back(static_cast<char>(table.size()));
    for (std::uint8_t n : table) s.push_back(static_cast<char>(n));
    return s + body;
}

// A page holding whole packets, each laced into 255-byte segments.
std::string Page(std::uint32_t sequence, std::uint64_t granule, std::initializer_list<std::string> packets) {
    std::vector<std::uint8_t> table;
    std::string body;
    for (const std::string& p : packets) {
        // A segment shorter than 255 bytes ends a packet. A packet of 633 bytes becomes 255, 255,
        // 123, and one of 510 bytes becomes 255, 255, 0: the closing entry is pushed even when it
        // is 0, or the next packet would read as a continuation of this one.
        std::size_t n = p.size();
        for (; n >= 255; n -= 255) table.push_back(255);
        table.push_back(static_cast<std::uint8_t>(n));
        body += p;
    }
    return RawPage(sequence, granule, table, body);
}

// The packet comes to exactly 30 bytes: 7 for type and name, 4 for the version, 1 for the
// channels, 16 for the four rates and 2 at the end. Cases that cut pages short or write a segment
// table by hand rely on that size. The packet stores the maximum rate before the nominal one,
// unlike the parameter order here.
std::string IdPacket(std::uint32_t rate, std::uint32_t nominal = 128000, std::uint32_t max = 0, std::uint32_t min = 0) {
    std::string p = "\x01vorbis" + Le32(0);
    p.push_back('\x02');
    p += Le32(rate) + Le32(max) + Le32(nominal) + Le32(min);
    p.push_back('\xB8');  // block sizes 256 and 2048
    p.push_back('\x01');
    return p;
}

// The closing byte is the framing bit that ends a Vorbis comment header. It comes after whatever
// the list holds, so a list with a false length is followed by this byte and the setup packet, not
// by the end of the file.
std::string CommentPacket(const std::string& list) { return "\x03vorbis" + list + "\x01"; }

// Just the type byte and the name are real; the rest is filler, so no decoder could play these
// files. It shares a page with the comment packet, so there are bytes after the comments on that
// page.
const std::string kSetup = "\x05vorbis" + std::string(40, '\x11');

// Identification, comment and setup headers, then one audio page.
std::string Ogg(const std::string& commentList, std::uint64_t granule = 13230000) {
    // The default granule of 13,230,000 samples at 44,100 Hz gives 300 seconds. The comment and
    // setup page has granule 0, so the length has to come from the last page.
    return Page(0, 0, {IdPacket(44100)}) + Page(1, 0, {CommentPacket(commentList), kSetup}) +
           Page(2, granule, {std::string(100, '\x22')});
}

// The file name matters: cases without a usable title expect "Fixture Song", taken from the path.
// An empty result means the reader declined the bytes.
std::optional<TuneRecord> Read(const std::string& bytes) {
    return audio_fixture::ReadThroughFile(ReadOggFile, bytes, "Fixture Song.ogg");
}

using Opt = std::optional<std::string>;
using Tags = audio_fixture::ExpectedTags;
using audio_fixture::ExpectTags;

TEST(OggReader, GeneratedFiles) {
    // The tags are in the order title, artist, album, date, track number, genre. An empty pair of
    // braces stands for a tag that is absent, which differs from one filed as an empty string.
    const struct {
        const char* file;
        Tags tags;
        std::uint8_t channels;
        std::uint32_t sampleRate;
    } cases[] = {
        // oggenc -l writes ALBUM, which is not read (only AlbumTitle is).
        {"ogg_tagged.ogg", {"Alpha Song", "Alpha", {}, "1999", "3/12", "Jazz"}, 2, 44100},
        // UTF-8 is kept; the first of two titles wins; an empty genre means "Unknown".
        {"ogg_vorbiscomment.ogg", {"Caf\xC3\xA9", {}, "Gamma", {}, {}, "Unknown"}, 1, 22050},
        {"ogg_notags.ogg", {"ogg_notags", {}, {}, {}, {}, "Unknown"}, 2, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = testing_support::TestDataDir() + "\\" + c.file;
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr);
        TuneRecord record;
        record.path = path;
        ASSERT_TRUE(ReadOggFile(file, record));
        ExpectTags(record, c.tags);
        EXPECT_EQ(record.type, kAudioOgg);
        // The probed play time has a fraction, while the record holds whole seconds rounded down.
        EXPECT_EQ(record.duration, static_cast<std::uint32_t>(std::floor(audio_fixture::ProbedDuration(path))));

        OggFile ogg;
        // The handle is still open after ReadOggFile and is used again here for the report
        // functions. The OggFile is closed before the handle it was opened on.
        ASSERT_TRUE(OpenOggFile(ogg, file));
        // A search limited to position 0 tests for a prefix, so the rest of the vendor text may
        // differ between encoder builds.
        EXPECT_EQ(OggVendorText(ogg).rfind("Xiph.Org libVorbis", 0), 0u) << OggVendorText(ogg);
        VorbisIdentification id = OggIdentification(ogg);
        EXPECT_EQ(id.version, 0u);
        EXPECT_EQ(id.channels, c.channels);
        EXPECT_EQ(id.sampleRate, c.sampleRate);
        EXPECT_GT(id.nominalBitRate, 0u);
        EXPECT_EQ(id.framing, 1);
        EXPECT_EQ(OggDuration(ogg), record.duration);
        CloseOggFile(ogg);
        platform::CloseFile(file);
    }
}

// A declined file must leave the record without tags, so that nothing from a failed attempt
// remains in it.
TEST(OggReader, DeclinesOtherFiles) {
    for (const char* name : {"not_audio.txt", "flac_tagged.flac"}) {
        std::string path = testing_support::TestDataDir() + "\\" + name;
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr) << name;
        TuneRecord record;
        record.path = path;
        EXPECT_FALSE(ReadOggFile(file, record)) << name;
        EXPECT_TRUE(record.tags.empty()) << name;
        platform::CloseFile(file);
    }
}

TEST(OggReader, RecognitionAndDuration) {
    const std::string first = Page(0, 0, {IdPacket(44100)});
    // 13,230,000 samples at 44,100 Hz are 300 seconds, so the cases that expect 300 took their
    // length from this page and not from a damaged one after it.
    const std::string last = Page(2, 13230000, {"audio"});
    // A whole first page is 58 bytes: 27 of header, 1 table entry and the 30-byte packet. Cutting
    // it to 27 bytes removes the table, and cutting it to 40 leaves 12 bytes of the packet. The
    // page holding "more" has 32 bytes, so 30 lose its end. In the case with a granule of 2^32 +
    // 44,100, the low 32 bits are 44,100, which is 1 second.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<std::uint32_t> duration;  // none: declined
    } cases[] = {
        {"44100 Hz, last granule 13,230,000", Ogg(CommentList("v", {})), 300},
        {"only the low 32 bits of the granule count", Ogg(CommentList("v", {}), (1ull << 32) + 44100), 1},
        {"no comment header", first + last, 300},
        {"sample rate 0", Page(0, 0, {IdPacket(0)}) + last, 0},
        {"bytes between pages are skipped", first + "junk between pages" + last, 300},
        {"a last page cut short does not count", first + last + Page(3, 999999999, {"more"}).substr(0, 30), 300},
        {"a page whose segment table runs past the end", first + last + RawPage(3, 999999999, std::vector<std::uint8_t>(255, 255), "").substr(0, 40), 300},
        {"identification header shorter than 30 bytes", Page(0, 0, {IdPacket(44100).substr(0, 12)}) + last, 0},
        {"identification header on a later page", Page(0, 0, {"\x80other"}) + Page(1, 0, {IdPacket(44100)}) + last, 300},
        {"first page numbered 1", Page(1, 0, {IdPacket(44100)}) + last, {}},
        {"no identification header", Page(0, 0, {"\x80other"}) + last, {}},
        {"identification header met at an empty segment", RawPage(0, 0, {0, 30}, IdPacket(44100)) + last, {}},
        {"27 bytes", first.substr(0, 27), {}},
        {"identification header past a page cut short", first.substr(0, 40), {}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Read(c.bytes);
        // Both sides must agree on whether the file is taken at all. A duration of 0 is still a
        // taken file, as with sample rate 0, and must not be confused with a declined one.
        ASSERT_EQ(record.has_value(), c.duration.has_value());
        if (record) {
            EXPECT_EQ(record->duration, *c.duration);
        }
    }
}

TEST(OggReader, Comments) {
    const std::string v = "vendor";
    const std::string longArtist = "ARTIST=" + std::string(600, 'a');  // laced over three segments
    // Where CommentList gets a third argument, it is the number of comments the list states,
    // whatever it really holds. A count of 2 with one real comment makes the reader go on to the
    // length 0xFFFFFFF0 appended after it, and a count of 0 hides a comment that is there.
    const struct {
        const char* what;
        std::string bytes;
        Tags tags;
    } cases[] = {
        {"first match wins", Ogg(CommentList(v, {"TITLE=Alpha", "title=Beta"})), {"Alpha", {}, {}, {}, {}, "Unknown"}},
        {"ALBUM is not an album", Ogg(CommentList(v, {"ALBUM=Gamma"})), {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"ALBUMTITLE is", Ogg(CommentList(v, {"ALBUMTITLE=Gamma", "Date=1999", "tracknumber=3/12"})),
         {"Fixture Song", {}, "Gamma", "1999", "3/12", "Unknown"}},
        {"an empty genre", Ogg(CommentList(v, {"GENRE="})), {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"UTF-8 kept", Ogg(CommentList(v, {"TITLE=Caf\xC3\xA9"})), {"Caf\xC3\xA9", {}, {}, {}, {}, "Unknown"}},
        {"blank title from the path; blank artist filed empty; values trimmed",
         Ogg(CommentList(v, {"TITLE=  ", "ARTIST= \t", "GENRE=\n Rock \r"})), {"Fixture Song", "", {}, {}, {}, "Rock"}},
        {"names before the first = only", Ogg(CommentList(v, {"=TITLE=no", "TITLE", "Title=x=y"})),
         {"x=y", {}, {}, {}, {}, "Unknown"}},
        {"a comment over several segments", Ogg(CommentList(v, {longArtist})),
         {"Fixture Song", std::string(600, 'a'), {}, {}, {}, "Unknown"}},
        {"a comment length past the end of the file ends the walk",
         Ogg(CommentList(v, {"ARTIST=Alpha"}, 2) + Le32(0xFFFFFFF0) + "TITLE=no"),
         {"Fixture Song", "Alpha", {}, {}, {}, "Unknown"}},
        {"a vendor length past the end of the file", Ogg(Le32(0xFFFFFFF0) + Le32(1) + Le32(7) + "TITLE=T"),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"a stated count of 0", Ogg(CommentList(v, {"TITLE=T"}, 0)), {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Read(c.bytes);
        // Each case must be taken, those with false lengths too: a damaged comment list costs the
        // tags after the damage, not the file.
        ASSERT_TRUE(record.has_value());
        ExpectTags(*record, c.tags);
        EXPECT_EQ(record->type, kAudioOgg);
    }
}

TEST(OggReader, IdentificationAndVendorForTheReport) {
    std::string bytes = Page(0, 0, {IdPacket(48000, 128000)}) + Page(1, 0, {CommentPacket(CommentList("libTest 2", {}))});
    // The span only points into the string, so the string must stay alive and unchanged while the
    // parsers use it.
    std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    VorbisIdentificationBytes raw{};
    ASSERT_TRUE(ogg::ParseStart(span, raw));
    VorbisIdentification id = DecodeVorbisIdentification(raw);
    EXPECT_EQ(id.sampleRate, 48000u);
    EXPECT_EQ(id.channels, 2);
    EXPECT_EQ(id.nominalBitRate, 128000u);
    EXPECT_EQ(id.maxBitRate, 0u);
    EXPECT_EQ(id.minBitRate, 0u);
    // Both sizes come from the one byte 0xB8: the low half, 8, gives 2 to the power 8, or 256, and
    // the high half, 11, gives 2 to the power 11, or 2048.
    EXPECT_EQ(id.blockSize0, 256u);
    EXPECT_EQ(id.blockSize1, 2048u);
    EXPECT_EQ(id.framing, 1);
    EXPECT_EQ(ogg::VendorText(span), "libTest 2");
    // 58 bytes are exactly the first page, so the cut falls on a page boundary and the comment
    // page is gone entirely.
    EXPECT_EQ(ogg::VendorText(span.first(58)), "");  // no comment header
}

// ---- The parsers over a file read in chunks ------------------------------------

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    // No bytes are copied; the string must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// What the parsers make of `bytes`, all in one text, for comparing two ways of reading.
template <typename Source>
std::string Parsed(Source&& source, const std::string& path) {
    // One source serves all the calls in turn. LastGranule has to reach the last page and ReadTags
    // then needs the comments near the start, so a chunked window must also be able to go back to
    // bytes it has already left.
    std::string out;
    VorbisIdentificationBytes id{};
    bool start = ogg::ParseStart(source, id);
    out += start ? "start " + std::string(id.begin(), id.end()) : "no start";
    // Vendor and granule are asked for even when the start was refused, so the two ways of reading
    // are compared on declined files as well.
    out += "|vendor " + ogg::VendorText(source) + "|granule " + std::to_string(ogg::LastGranule(source));
    // ReadTags needs the identification bytes, which are not filled in with anything useful
    // without a start.
    if (!start) return out;
    for (bool modern : {false, true}) {
        TuneRecord record;
        record.path = path;
        ogg::ReadTags(source, id, record, ReaderOptions{modern});
        out += "|" + std::to_string(record.type) + " " + std::to_string(record.duration);
        for (const auto& [key, value] : record.tags) out += " " + std::to_string(key) + "=" + std::string(value);
    }
    return out;
}

TEST(OggReader, ChunkedReadsAgreeWithTheBytesInMemory) {
    const std::string first = Page(0, 0, {IdPacket(44100)});
    const std::string last = Page(2, 13230000, {"audio"});
    const std::string longArtist = "ARTIST=" + std::string(600, 'a');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"tags over several segments and pages",
         Ogg(CommentList("vendor", {"TITLE=Alpha", longArtist, "GENRE=Rock"})) + Page(3, 99999999, {std::string(700, 'z')})},
        {"junk between pages", first + "junk OggS between pages" + Page(1, 0, {CommentPacket(CommentList("v", {"DATE=1999"}))}) + last},
        {"a last page cut short", first + last + Page(3, 999999999, {"more"}).substr(0, 30)},
        {"a comment length past the end", Ogg(CommentList("v", {"ARTIST=Alpha"}, 2) + Le32(0xFFFFFFF0) + "TITLE=no")},
        {"a vendor length past the end", Ogg(Le32(0xFFFFFFF0) + Le32(1) + Le32(7) + "TITLE=T")},
        {"a comment list ending at the end of the file", first + Page(1, 0, {"\x03vorbis" + CommentList("v", {"TITLE=End"})})},
        {"a signature in the last bytes", first + last + "\x03vorbis"},
        {"identification header met at an empty segment", RawPage(0, 0, {0, 30}, IdPacket(44100)) + last},
        {"27 bytes", first.substr(0, 27)},
        {"empty file", ""},
    };
    testing_support::ScratchDir dir;
    // The in-memory result is the reference, and each window over the same bytes on disk must
    // reproduce it. Every call writes to the same path, so the handle is closed at the end, before
    // the next case replaces the file.
    auto agree = [&](const std::string& bytes) {
        const std::string path = dir.File("Fixture Song.ogg");
        testing_support::WriteFileBytes(path, bytes);
        const std::string expected = Parsed(AsBytes(bytes), path);
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr);
        // Chunk ends inside page headers, segment tables and comments, a file
        // of exactly one chunk and one a byte longer.
        for (std::size_t capacity : {std::size_t{1}, std::size_t{4}, std::size_t{27}, std::size_t{28}, std::size_t{61},
                                     std::size_t{300}, bytes.size(), bytes.size() + 1, kByteWindowSize}) {
            // The empty file makes bytes.size() a capacity of 0, which is left out; bytes.size() +
            // 1 still covers that file with a window of one byte.
            SCOPED_TRACE("capacity " + std::to_string(capacity));
            if (capacity == 0) continue;
            // Each capacity gets a new window, so neither a position nor a failure carries over
            // from the one before.
            ByteWindow window(file, 0, bytes.size(), capacity);
            EXPECT_EQ(Parsed(window, path), expected);
            // Equal text alone would not show a failed read that happened to change nothing, so
            // the window is asked as well.
            EXPECT_FALSE(window.Failed());
        }
        platform::CloseFile(file);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        agree(c.bytes);
    }
    for (const char* name : {"ogg_tagged.ogg", "ogg_vorbiscomment.ogg", "ogg_notags.ogg"}) {
        SCOPED_TRACE(name);
        agree(testing_support::ReadFileBytes(testing_support::TestDataDir() + "\\" + name));
    }
}

TEST(OggReader, AFileShorterThanItsSizeIsDeclined) {
    // As when the file shrank between taking its size and reading it: the
    // start still reads, the walk to the last page does not.
    const std::string bytes = Ogg(CommentList("v", {"TITLE=Alpha"}));
    testing_support::ScratchDir dir;
    const std::string path = dir.File("Fixture Song.ogg");
    testing_support::WriteFileBytes(path, bytes);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    // The file has 294 bytes and the window is told 1,294. With chunks of 100 the first one lies
    // wholly within the file and holds the 58-byte first page, so the start succeeds; the missing
    // bytes are met later.
    ByteWindow window(file, 0, bytes.size() + 1000, 100);
    VorbisIdentificationBytes id{};
    ASSERT_TRUE(ogg::ParseStart(window, id));
    TuneRecord record;
    record.path = path;
    // The title is there to be read, yet the result is false: a failed read on the way to the last
    // page declines the file instead of giving a record with a wrong duration.
    EXPECT_FALSE(ogg::ReadTags(window, id, record));
    EXPECT_TRUE(window.Failed());
    // Without a capacity of 100 the first chunk is large enough to run past the real end, so the
    // very first read falls short and even the start is refused.
    ByteWindow whole(file, 0, bytes.size() + 1000);
    EXPECT_FALSE(ogg::ParseStart(whole, id));
    platform::CloseFile(file);
}

}  // namespace
