// The FLAC reader on files made by flac, metaflac and id3v2, and on crafted
// metadata blocks for the cases encoders do not produce.
#include "readers/flac_reader.h"

#include <cmath>
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "test_support.h"

namespace {

using audio_fixture::CommentList;
using audio_fixture::Le32;

// The header byte joins the last-block mark (0x80) with the type; the length follows in 24 bits,
// high byte first. Whether a block is the last is up to the caller, and some cases below put
// blocks after it on purpose.
std::string Block(int type, const std::string& data, bool last = false) {
    std::string s;
    s.push_back(static_cast<char>((last ? 0x80 : 0) | type));
    s.push_back(static_cast<char>(data.size() >> 16));
    s.push_back(static_cast<char>(data.size() >> 8));
    s.push_back(static_cast<char>(data.size()));
    return s + data;
}

// A STREAMINFO block's data; `length` below 34 cuts it short.
std::string StreamInfo(std::uint32_t rate, std::uint64_t samples, std::size_t length = 34) {
    std::string d(34, '\0');
    const int channels = 2, bits = 16;
    d[0] = 0x10, d[2] = 0x10;  // block sizes 4096
    // The rate takes 20 bits. 44100 is 0x0AC44, so bytes 10 and 11 are 0A and C4, and the
    // remaining 4 goes into the upper half of byte 12.
    d[10] = static_cast<char>(rate >> 12);
    d[11] = static_cast<char>(rate >> 4);
    // Below the rate's last four bits come the channels less one in three bits and the top bit of
    // the sample size less one. For 44100 Hz, 2 channels and 16 bits that is 0x42.
    d[12] = static_cast<char>((rate & 0xF) << 4 | (channels - 1) << 1 | (bits - 1) >> 4);
    // The other four bits of the sample size, then the highest four of the 36-bit sample count;
    // the loop below writes the lower 32.
    d[13] = static_cast<char>(((bits - 1) & 0xF) << 4 | ((samples >> 32) & 0xF));
    for (int i = 0; i < 4; ++i) d[14 + i] = static_cast<char>(samples >> (24 - 8 * i));
    // The full block is built first and then cut, so a shorter one differs from a good one in
    // nothing but its length.
    d.resize(length);
    return d;
}

// A field of fixed width: short text is filled up with NULs, longer text is cut.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

// An ID3v1 tail; byte 125 and 126 as given (0, n: track n).
std::string Id3v1(const std::string& title, const std::string& artist, int byte125, int byte126, int genre) {
    // 3 + 30 + 30 + 30 + 4 + 28 makes 125 bytes, so the next byte is number 125, counted from 0.
    // The comment field is 28 long here because its last two places are the bytes the caller sets;
    // with the genre the tag has 128.
    std::string tag = "TAG" + Field(title, 30) + Field(artist, 30) + Field("", 30) + Field("", 4) + Field("", 28);
    tag.push_back(static_cast<char>(byte125));
    tag.push_back(static_cast<char>(byte126));
    tag.push_back(static_cast<char>(genre));
    return tag;
}

// 13,230,000 samples at 44100 a second last 300 seconds. The block is not marked as last, so
// others can follow it.
const std::string kInfo = Block(0, StreamInfo(44100, 13230000));

// Many cases mark no block as the last, and then the walk runs on into the filler. Its bytes read
// as a block of type 0x55 with a length of 0x555555, over five million, which is past the end of
// the file and stops the walk.
std::string Flac(const std::string& blocks, const std::string& tail = "") {
    return "fLaC" + blocks + std::string(64, '\x55') /* stands in for audio frames */ + tail;
}

// The bytes go through a real file, whose name supplies "Fixture Song" wherever the tags give no
// title. An empty result means the reader declined the file.
std::optional<TuneRecord> Read(const std::string& bytes) {
    return audio_fixture::ReadThroughFile(ReadFlacFile, bytes, "Fixture Song.flac");
}

using Opt = std::optional<std::string>;
using Tags = audio_fixture::ExpectedTags;
using audio_fixture::ExpectTags;

TEST(FlacReader, GeneratedFiles) {
    const std::string nul4(4, '\0');
    // The tags are title, artist, album, year, track and genre. {} stands for a tag that is
    // absent, "" for one that is there but empty.
    const struct {
        const char* file;
        Tags tags;
        std::uint32_t sampleRate;
        bool hasVendor;
    } cases[] = {
        // ALBUM is not read (only AlbumTitle); COMMENT has no key.
        {"flac_tagged.flac", {"Alpha Song", "Alpha", {}, "1999", "3/12", "Jazz"}, 44100, true},
        // Names match ignoring case; the first of two titles wins.
        {"flac_metaflac.flac", {"lower case", {}, "Gamma", {}, {}, "Rock"}, 48000, true},
        {"flac_notags.flac", {"flac_notags", {}, {}, {}, {}, "Unknown"}, 44100, true},
        // An empty comment block lets the ID3v1 tail fill every field; the genre stays a number.
        {"flac_id3v1.flac", {"Beta", "Gamma", "Delta", "1987", "5", "17"}, 44100, true},
        // Without a comment block the ID3v1 tail is not consulted.
        {"flac_nocomment_id3v1.flac", {"flac_nocomment_id3v1", {}, {}, {}, {}, "Unknown"}, 44100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = testing_support::TestDataDir() + "\\" + c.file;
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr);
        TuneRecord record;
        // Set before the read, since the title falls back to the name in this path.
        record.path = path;
        ASSERT_TRUE(ReadFlacFile(file, record));
        ExpectTags(record, c.tags);
        EXPECT_EQ(record.type, kAudioFlac);
        // The duration is in whole seconds, rounded down, and is compared with one found
        // independently of the reader.
        EXPECT_EQ(record.duration, static_cast<std::uint32_t>(std::floor(audio_fixture::ProbedDuration(path))));

        // Opened once more through the same handle, after the reader has already moved about in
        // the file.
        FlacFile flac;
        ASSERT_TRUE(OpenFlacFile(flac, file));
        EXPECT_EQ(FlacSampleRate(flac), c.sampleRate);
        // The field keeps the stored number, one less than the 16 bits of a sample.
        EXPECT_EQ(flac.streamInfo.bitsPerSampleMinus1, 15);
        // Compares two truths: a file with a comment block has to show the encoder's text, and the
        // one without must not.
        EXPECT_EQ(FlacVendorText(flac).rfind("reference libFLAC ", 0) == 0, c.hasVendor) << FlacVendorText(flac);
        CloseFlacFile(flac);
        platform::CloseFile(file);
    }
}

TEST(FlacReader, DeclinesOtherFiles) {
    for (const char* name : {"not_audio.txt", "ogg_tagged.ogg"}) {
        std::string path = testing_support::TestDataDir() + "\\" + name;
        platform::FileHandle file = platform::OpenForSharedRead(path);
        ASSERT_NE(file, nullptr) << name;
        TuneRecord record;
        record.path = path;
        EXPECT_FALSE(ReadFlacFile(file, record)) << name;
        // A declined file leaves no tags behind in the record.
        EXPECT_TRUE(record.tags.empty()) << name;
        platform::CloseFile(file);
    }
}

TEST(FlacReader, RecognitionAndDuration) {
    // The duration is the sample count divided by the rate. A rate of 0 gives 0 and not a division
    // by zero. Of the count (1 << 32) + 88200 the lower 32 bits are used: 88200 / 44100 = 2.
    // STREAMINFO may stand after another block, but it has to be whole and come no later than the
    // block marked last; otherwise the file is declined.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<std::uint32_t> duration;  // none: declined
    } cases[] = {
        {"44100 Hz, 13,230,000 samples", Flac(kInfo), 300},
        {"sample rate 0", Flac(Block(0, StreamInfo(0, 1000))), 0},
        {"the high 4 bits of the sample count are ignored", Flac(Block(0, StreamInfo(44100, (1ull << 32) + 88200))), 2},
        {"STREAMINFO after another block", Flac(Block(1, std::string(10, '\0')) + kInfo), 300},
        {"STREAMINFO of 33 bytes", Flac(Block(0, StreamInfo(44100, 441000, 33))), {}},
        {"no STREAMINFO", Flac(Block(4, CommentList("v", {"TITLE=x"}), true)), {}},
        {"STREAMINFO after the last block", Flac(Block(1, "", true) + kInfo), {}},
        {"STREAMINFO cut off by the end of the file", "fLaC" + kInfo.substr(0, 20), {}},
        {"marker only", "fLaC", {}},
        {"other marker", "fLaX" + kInfo, {}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Read(c.bytes);
        // Fatal, because the comparison below takes the value out of both.
        ASSERT_EQ(record.has_value(), c.duration.has_value());
        if (record) {
            EXPECT_EQ(record->duration, *c.duration);
        }
    }
}

TEST(FlacReader, CommentsAndFallback) {
    const std::string v = "vendor";
    // The artist is empty too, and all three bytes at the end are 0.
    const std::string noTitleTag = Id3v1(std::string(30, '\0'), "", 0, 0, 0);
    const std::string blank4(4, '\0');
    // A length of 1000 with nine bytes behind it. It is put after a well-formed comment, which has
    // to survive.
    const std::string longComment = Le32(1000) + "TITLE=cut";  // runs past its block
    // Comments come first and the ID3v1 tail fills the rest, provided the walk has met a comment
    // block, even one with nothing readable in it. Once the tail is used, its blank fields become
    // "" instead of absent, and a track byte of 0 becomes "0". The header 04 01 00 00 claims 65536
    // bytes, more than the file has: that block does not count, so the tail is not used either.
    // CommentList's third argument replaces the true number of comments.
    const struct {
        const char* what;
        std::string bytes;
        Tags tags;
    } cases[] = {
        {"comment artist, ID3v1 title and genre byte",
         Flac(kInfo + Block(4, CommentList(v, {"ARTIST=Alpha"})), Id3v1("Beta", "Zeta", 0, 0, 17)),
         {"Beta", "Alpha", "", "", "0", "17"}},
        {"ID3v1 without a comment block is not consulted", Flac(kInfo, Id3v1("Beta", "Zeta", 0, 7, 17)),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"an all-NUL ID3v1 title gives an empty title", Flac(kInfo + Block(4, CommentList(v, {"GENRE=Pop"})), noTitleTag),
         {"", "", "", "", "0", "Pop"}},
        {"ID3v1 byte 125 not 0: no track",
         Flac(kInfo + Block(4, CommentList(v, {"TITLE=T"})), Id3v1("", "", ' ', 7, 255)),
         {"T", "", "", "", {}, "255"}},
        {"no genre and no ID3v1", Flac(kInfo + Block(4, CommentList(v, {"TITLE=T"}))),
         {"T", {}, {}, {}, {}, "Unknown"}},
        {"first match wins, case ignored", Flac(kInfo + Block(4, CommentList(v, {"TITLE=Alpha", "title=Beta"}))),
         {"Alpha", {}, {}, {}, {}, "Unknown"}},
        {"ALBUM is not an album; AlbumTitle is",
         Flac(kInfo + Block(4, CommentList(v, {"ALBUM=No", "albumtitle=Gamma", "DATE=2001", "TRACKNUMBER=3/12"}))),
         {"Fixture Song", {}, "Gamma", "2001", "3/12", "Unknown"}},
        {"a blank title falls back to the path; a blank artist is filed empty",
         Flac(kInfo + Block(4, CommentList(v, {"TITLE= \t ", "ARTIST=   ", "GENRE=  Rock \r\n"}))),
         {"Fixture Song", "", {}, {}, {}, "Rock"}},
        {"a title is trimmed of spaces and NULs", Flac(kInfo + Block(4, CommentList(v, {std::string("TITLE=  A\0B \0", 13)}))),
         {std::string("A\0B", 3), {}, {}, {}, {}, "Unknown"}},
        {"names must match whole and come before the first =",
         Flac(kInfo + Block(4, CommentList(v, {"TITLEX=no", "=TITLE=no", "TITLE", "TITLE=x=y"}))),
         {"x=y", {}, {}, {}, {}, "Unknown"}},
        {"values are copied byte for byte", Flac(kInfo + Block(4, CommentList(v, {"ARTIST=Caf\xC3\xA9"}))),
         {"Fixture Song", "Caf\xC3\xA9", {}, {}, {}, "Unknown"}},
        {"a comment running past its block ends the walk",
         Flac(kInfo + Block(4, CommentList(v, {"ARTIST=Alpha"}, 2) + longComment), Id3v1("Beta", "", 0, 0, 0)),
         {"Beta", "Alpha", "", "", "0", "0"}},
        {"a stated count beyond the block ends at the block",
         Flac(kInfo + Block(4, CommentList(v, {"ARTIST=Alpha"}, 0xFFFFFFFF)) + Block(1, "TITLE=no")),
         {"Fixture Song", "Alpha", {}, {}, {}, "Unknown"}},
        {"a stated count of 0 reads no comment", Flac(kInfo + Block(4, CommentList(v, {"TITLE=T"}, 0))),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"a vendor length past the block reads no comment",
         Flac(kInfo + Block(4, Le32(0xFFFFFFF0) + Le32(1) + Le32(7) + "TITLE=T"), Id3v1("Beta", "", 0, 0, 1)),
         {"Beta", "", "", "", "0", "1"}},
        {"a comment block after the last block is not read",
         Flac(Block(0, StreamInfo(44100, 441000), true) + Block(4, CommentList(v, {"TITLE=T"})), Id3v1("Beta", "", 0, 0, 1)),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"a comment block running past the file is not read",
         "fLaC" + kInfo + std::string("\x04\x01\x00\x00", 4) + CommentList(v, {"TITLE=T"}) + Id3v1("Beta", "", 0, 0, 1),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"an empty comment block", Flac(kInfo + Block(4, "")), {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
        {"a comment block and a tail far past the first read",
         Flac(kInfo + Block(1, std::string(20000, '\0')) + Block(4, CommentList(v, {"TITLE=Far"}))) +
             std::string(20000, '\x55') + Id3v1("Beta", "", 0, 0, 1),
         {"Far", "", "", "", "0", "1"}},
        {"a block claiming far more than the file ends the walk",
         Flac(kInfo + std::string("\x01\xFF\xFF\xFF", 4) + Block(4, CommentList(v, {"TITLE=T"}))),
         {"Fixture Song", {}, {}, {}, {}, "Unknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Read(c.bytes);
        // Damage in the comments must not cost the file its recognition: every row has a good
        // STREAMINFO and is accepted.
        ASSERT_TRUE(record.has_value());
        ExpectTags(*record, c.tags);
        EXPECT_EQ(record->type, kAudioFlac);
    }
}

TEST(FlacReader, VendorText) {
    // A span without bytes, where not even the marker can be read.
    const std::span<const std::uint8_t> none;
    EXPECT_EQ(flac::VendorText(none), "");
    // No comment block, or a vendor length of 100 with five bytes behind it, gives an empty text
    // and not a part of one.
    const struct {
        std::string bytes;
        std::string vendor;
    } cases[] = {
        {Flac(kInfo + Block(4, CommentList("libTest 1.0", {}))), "libTest 1.0"},
        {Flac(kInfo), ""},
        {Flac(kInfo + Block(4, Le32(100) + "short")), ""},
    };
    for (const auto& c : cases) {
        // The functions in namespace flac work on bytes in memory, so no file is needed here.
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(flac::VendorText(bytes), c.vendor);
    }
}

}  // namespace
