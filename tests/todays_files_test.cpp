// Today's files read as today's players read them (the setting
// ReadModernTags on): lame's MPEG 2 and 2.5 files, play times from Xing,
// Info and VBRI headers, ID3v2 extended headers, unsynchronisation, frames
// of size 0 and plain version 4 sizes, MP4 brands beyond M4A, mp41 and mp42,
// the WMA preroll, the Ogg play time from the end, FLAC and Ogg behind an
// ID3v2 tag, fragmented MP4 and Ogg comment headers over several pages, each
// checked against ffprobe or what was written, and against the literal rules
// with the setting off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "audio_fixture.h"
#include "readers/audio_report.h"
#include "readers/id3v2_tag.h"
#include "readers/mp3_reader.h"
#include "readers/mp4_reader.h"
#include "readers/mpeg_frames.h"
#include "readers/mpeg_vbr_header.h"
#include "readers/ogg_reader.h"
#include "readers/reader_dispatch.h"
#include "readers/vorbis_comment.h"
#include "test_support.h"

namespace {

using audio_fixture::Be32;
using audio_fixture::Be64;
using audio_fixture::Le32;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;

constexpr ReaderOptions kLiteral{false};
constexpr ReaderOptions kCurrent{true};

std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
std::string Opt(const std::optional<std::string>& value) { return value ? *value : "<none>"; }

std::string Today(const std::string& name) { return TestDataDir() + "\\today\\" + name; }

// What ffprobe read, from the generator's <file>.probe: "name=value" lines.
std::map<std::string, std::string> Probe(const std::string& path) {
    std::map<std::string, std::string> values;
    std::istringstream in(ReadFileBytes(path + ".probe"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}
// ffprobe's play time; the older generators wrote the number alone, into
// <file>.probe (the stream's) or <file>.duration.
double ProbedTime(const std::string& path) {
    const auto probed = Probe(path);
    if (probed.count("duration")) return std::stod(probed.at("duration"));
    const std::string alone = ReadFileBytes(path + ".probe");
    return alone.empty() ? audio_fixture::ProbedDuration(path) : std::stod(alone);
}
std::uint32_t ProbedSeconds(const std::string& path) {
    return static_cast<std::uint32_t>(std::floor(ProbedTime(path)));
}

struct Read {
    bool accepted = false;
    TuneRecord record;
};
// By the file's extension, or (`anyKind`) by the fixed order, MP3 first.
Read ReadFile(const std::string& path, const ReaderOptions& options, bool anyKind = false) {
    Read r;
    r.record.path = path;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    EXPECT_NE(file, nullptr) << path;
    if (!file) return r;
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    r.record.size = static_cast<std::uint32_t>(size);
    r.accepted = anyKind ? ReadAnyKind(file, r.record, {}, options) : ReadByExtension(file, r.record, {}, options);
    platform::CloseFile(file);
    return r;
}

// ---- MPEG 2 and 2.5 Layer III ----------------------------------------------------------

TEST(TodaysFiles, LowSampleRateMp3PlayTimes) {
    const struct {
        const char* name;
        bool xing;
        std::uint32_t literal;  // the 144 rule counts stray syncs inside frames
    } files[] = {
        {"mpeg2_vbr.mp3", true, 0},       // 3.84 s at 22050 Hz
        {"mpeg2_vbr_bare.mp3", false, 1},
        {"mpeg25_vbr.mp3", true, 2},      // 3.7 s at 8000 Hz
        {"mpeg25_vbr_bare.mp3", false, 2},  // 5.15 s
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = Today(f.name);
        const Read current = ReadFile(path, kCurrent);
        ASSERT_TRUE(current.accepted);
        EXPECT_EQ(ReadFile(path, kLiteral).record.duration, f.literal);

        // ffprobe's count of the audio frames (the Xing frame is none of them).
        const std::string bytes = ReadFileBytes(path);
        const std::uint32_t packets = static_cast<std::uint32_t>(std::stoul(Probe(path).at("packets")));
        const MpegFrameCount walked = CountMpegFrames(Span(bytes), kCurrent);
        EXPECT_EQ(walked.frames, packets + (f.xing ? 1 : 0));
        const std::uint32_t rate = walked.sampleRate;
        ASSERT_TRUE(rate == 22050 || rate == 8000) << rate;
        const auto expected = static_cast<std::uint32_t>(packets * 576.0 / rate);
        EXPECT_EQ(current.record.duration, expected);
        if (f.xing) {
            // ffprobe takes the Xing count too; without one it estimates from the bit rate.
            EXPECT_EQ(current.record.duration, ProbedSeconds(path));
            EXPECT_EQ(VbrHeaderFrameCount(Span(bytes)).value_or(MpegFrameCount{}).frames, packets);
        } else {
            EXPECT_FALSE(VbrHeaderFrameCount(Span(bytes)).has_value());
        }
        // The frame check of a file without tags takes the real lengths too.
        EXPECT_TRUE(PassesMpegFrameCheck(Span(bytes.substr(0, kFrameCheckReach)), kCurrent));
    }
}

TEST(TodaysFiles, FrameLengthsAndSamples) {
    const struct {
        const char* what;
        std::uint32_t header;
        std::uint32_t literalLength, currentLength, literalSamples, currentSamples;
    } cases[] = {
        {"MPEG 2 Layer III, 64 kbit/s, 22050 Hz", 0xFFF38000u, 417, 208, 1152, 576},
        {"MPEG 2.5 Layer III, 64 kbit/s, 11025 Hz", 0xFFE38000u, 835, 417, 1152, 576},
        {"MPEG 1 Layer III, 128 kbit/s, 44100 Hz", 0xFFFB9000u, 417, 417, 1152, 1152},
        {"MPEG 2 Layer II, 64 kbit/s, 22050 Hz", 0xFFF58000u, 417, 417, 1152, 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MpegHeader h = DecodeMpegHeader(c.header);
        EXPECT_EQ(MpegFrameLength(h, kLiteral), c.literalLength);
        EXPECT_EQ(MpegFrameLength(h, kCurrent), c.currentLength);
        EXPECT_EQ(MpegSamplesPerFrame(h.version, h.layer, kLiteral), c.literalSamples);
        EXPECT_EQ(MpegSamplesPerFrame(h.version, h.layer, kCurrent), c.currentSamples);
    }
}

// ---- Xing, Info and VBRI headers ------------------------------------------------------------

// The file's start, its last 128 bytes and the Info frame are all the reader
// reads with current forms; a copy cut to half its bytes keeps the count of the
// whole, as ffprobe does, while the literal walk counts what is left.
TEST(TodaysFiles, InfoHeaderCountAgainstTheWalkOfACutCopy) {
    const std::string whole = Today("info.mp3"), cut = Today("info_cut.mp3");
    EXPECT_EQ(ProbedSeconds(whole), 6u);
    EXPECT_EQ(ReadFile(whole, kCurrent).record.duration, 6u);
    EXPECT_EQ(ReadFile(whole, kLiteral).record.duration, 6u);
    EXPECT_EQ(ProbedSeconds(cut), 6u);
    EXPECT_EQ(ReadFile(cut, kCurrent).record.duration, 6u);  // the header's count
    EXPECT_EQ(ReadFile(cut, kLiteral).record.duration, 3u);  // the frames that are there
}

std::string MpegFrame(std::uint32_t header, std::size_t length, std::size_t at, const std::string& payload) {
    std::string frame = Be32(header) + std::string(length - 4, '\0');
    frame.replace(at, payload.size(), payload);
    return frame;
}

TEST(TodaysFiles, VbrHeaderFrameCounts) {
    const std::uint32_t mono1 = 0xFFFB90C4u;    // MPEG 1 Layer III, 128 kbit/s, 44100 Hz, mono: Xing at 21
    const std::uint32_t stereo1 = 0xFFFB9004u;  // the same in stereo: Xing at 36
    const std::uint32_t mono2 = 0xFFF380C4u;    // MPEG 2 Layer III, 22050 Hz, mono: Xing at 13
    const std::uint32_t layer2 = 0xFFFD9004u;   // MPEG 1 Layer II
    const struct {
        const char* what;
        std::string audio;
        std::optional<std::uint32_t> frames;
        std::uint32_t rate;
    } cases[] = {
        {"Xing, mono", MpegFrame(mono1, 417, 21, "Xing" + Be32(0x0F) + Be32(1000)), 1000, 44100},
        {"Info, stereo", MpegFrame(stereo1, 417, 36, "Info" + Be32(0x01) + Be32(77)), 77, 44100},
        {"Xing, MPEG 2 mono", MpegFrame(mono2, 208, 13, "Xing" + Be32(0x01) + Be32(149)), 149, 22050},
        {"VBRI", MpegFrame(stereo1, 417, 36, "VBRI" + std::string(10, '\1') + Be32(500)), 500, 44100},
        {"after bytes that are no frame", std::string(7, 'x') + MpegFrame(mono1, 417, 21, "Info" + Be32(1) + Be32(9)),
         9, 44100},
        {"no frame count in the flags", MpegFrame(mono1, 417, 21, "Xing" + Be32(0x0E) + Be32(1000)), std::nullopt, 0},
        {"a count of 0", MpegFrame(mono1, 417, 21, "Info" + Be32(1) + Be32(0)), std::nullopt, 0},
        {"at the stereo offset of a mono frame", MpegFrame(mono1, 417, 36, "Xing" + Be32(1) + Be32(5)), std::nullopt, 0},
        {"a Layer II frame", MpegFrame(layer2, 417, 36, "Xing" + Be32(1) + Be32(5)), std::nullopt, 0},
        {"cut before the count", MpegFrame(mono1, 417, 21, "Xing" + Be32(1) + Be32(5)).substr(0, 30), std::nullopt, 0},
        {"no valid header", std::string(600, '\xFF'), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<MpegFrameCount> count = VbrHeaderFrameCount(Span(c.audio));
        ASSERT_EQ(count.has_value(), c.frames.has_value());
        if (!count) continue;
        EXPECT_EQ(count->frames, *c.frames);
        EXPECT_EQ(count->sampleRate, c.rate);
    }
}

// ---- ID3v2 -------------------------------------------------------------------------------

TEST(TodaysFiles, Id3v2FormsOfTheSmallWriter) {
    const struct {
        const char* name;
        const char* literalTitle;  // what the literal rules make of the tag; nullptr: a garbled title
        bool ffprobeReadsIt;
    } files[] = {
        {"v24_extended.mp3", "v24_extended", true},
        {"v23_extended.mp3", "v23_extended", true},
        // ffprobe takes version 3 sizes as counting the unsynchronised bytes
        // and loses its place after the title; the sizes count the tag as
        // resynchronised, as the whole tag was unsynchronised after they were set.
        {"v23_unsync.mp3", "v23_unsync", false},
        {"v24_unsync_tag.mp3", "v24_unsync_tag", true},
        // The literal walk takes the data length indicator and FF 00 FE for text.
        {"v24_unsync_frames.mp3", nullptr, true},
        {"zero_size_frame.mp3", "zero_size_frame", true},
        {"v24_plain_sizes.mp3", "v24_plain_sizes", true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = Today(f.name);
        const Read current = ReadFile(path, kCurrent);
        ASSERT_TRUE(current.accepted);
        audio_fixture::ExpectTags(current.record,
                                  {"Alpha Title", "Beta Artist", "Gamma Album", "2004", "5/9", "Jazz"});
        EXPECT_EQ(current.record.duration, 2u);
        if (f.ffprobeReadsIt) {
            const auto probed = Probe(path);
            EXPECT_EQ(Opt(current.record.Title()), probed.at("title"));
            EXPECT_EQ(Opt(current.record.Artist()), probed.at("artist"));
            EXPECT_EQ(Opt(current.record.Track()), probed.at("track"));
        }
        const Read literal = ReadFile(path, kLiteral);
        ASSERT_TRUE(literal.accepted);
        if (f.literalTitle)
            EXPECT_EQ(Opt(literal.record.Title()), f.literalTitle);
        else
            EXPECT_NE(Opt(literal.record.Title()), "Alpha Title");
        EXPECT_EQ(literal.record.Artist(), std::nullopt);
    }
}

std::string SyncSafe(std::uint32_t v) {
    std::string s;
    for (int shift = 21; shift >= 0; shift -= 7) s.push_back(static_cast<char>(v >> shift & 0x7F));
    return s;
}
std::string Tag(int major, int flags, const std::string& body) {
    return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
           SyncSafe(static_cast<std::uint32_t>(body.size())) + body;
}
std::string Frame3(const std::string& id, const std::string& body) {
    return id + Be32(static_cast<std::uint32_t>(body.size())) + std::string(2, '\0') + body;
}
std::string Frame4(const std::string& id, const std::string& body, bool plain = false, int format = 0) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return id + (plain ? Be32(size) : SyncSafe(size)) + '\0' + static_cast<char>(format) + body;
}
std::string Text(const std::string& text) { return std::string(1, '\0') + text; }

TEST(TodaysFiles, Id3v2EdgesOfTheCurrentWalk) {
    const std::string title = Frame3("TIT2", Text("Alpha"));
    const std::string title4 = Frame4("TIT2", Text("Alpha"));
    const struct {
        const char* what;
        std::string tag;
        const char* title;
    } cases[] = {
        {"a zero-size frame before padding ends the walk", Tag(3, 0, Frame3("TENC", "") + std::string(20, '\0')),
         "Path Title"},
        {"a zero-size frame before bytes that are no frame id", Tag(3, 0, Frame3("TENC", "") + "tit2" + title),
         "Path Title"},
        {"zero-size frames one after the other", Tag(3, 0, Frame3("TENC", "") + Frame3("TCOP", "") + title), "Alpha"},
        {"an extended header longer than the tag", Tag(4, 0x40, SyncSafe(5000) + std::string(2, '\0') + title4),
         "Path Title"},
        {"a version 3 extended header of 6 bytes", Tag(3, 0x40, Be32(6) + std::string(6, '\0') + title), "Alpha"},
        {"plain sizes that only the plain reading lands with", Tag(4, 0, Frame4("PRIV", std::string(200, 'x'), true) +
                                                                             Frame4("TIT2", Text("Alpha"), true)),
         "Alpha"},
        {"syncsafe sizes that land stay syncsafe",
         Tag(4, 0, Frame4("PRIV", std::string(200, 'x')) + title4), "Alpha"},
        {"a plain size that lands nowhere either", Tag(4, 0, Frame4("PRIV", std::string(200, 'x'), true) + "?" + title4),
         "Path Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TuneRecord tune;
        tune.path = "C:\\Music\\Path Title.mp3";
        ReadId3v2Tag(Span(c.tag), tune, kCurrent);
        EXPECT_EQ(Opt(tune.Title()), c.title);
    }
}

// ---- MP4, WMA and Ogg ------------------------------------------------------------------

TEST(TodaysFiles, Mp4OfOtherBrandsHoldingOnlySound) {
    const struct {
        std::string path;
        AudioType type;  // kAudioUnknown: declined with current forms too
    } files[] = {
        {TestDataDir() + "\\wma_mp4\\aac_isom.mp4", kAudioMp4},
        {Today("phone.3gp"), kAudioMp4},
        {Today("book.m4b"), kAudioM4a},  // an audiobook is music to the lists
        {Today("film.mp4"), kAudioUnknown},  // brand isom, with a video track
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        EXPECT_FALSE(ReadFile(f.path, kLiteral).accepted);
        const Read current = ReadFile(f.path, kCurrent);
        EXPECT_EQ(current.accepted, f.type != kAudioUnknown);
        if (!current.accepted) continue;
        EXPECT_EQ(current.record.type, f.type);
        EXPECT_EQ(current.record.duration, static_cast<std::uint32_t>(std::floor(ProbedTime(f.path))));
    }
    EXPECT_EQ(Opt(ReadFile(Today("book.m4b"), kCurrent).record.Title()), "Book");
    // The report opens the file as the reader does.
    const Read book = ReadFile(Today("book.m4b"), kCurrent);
    const ReportLines lines = StreamReportLines(book.record, kCurrent);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "M4A Specific Info:");
    EXPECT_TRUE(StreamReportLines(book.record, kLiteral).empty());
}

TEST(TodaysFiles, WmaPlayTimeWithoutThePreroll) {
    for (const char* name : {"wmav2.wma", "wmav2_extended.wma"}) {
        SCOPED_TRACE(name);
        const std::string path = TestDataDir() + "\\wma_mp4\\" + name;
        const double probed = ProbedTime(path);
        const Read current = ReadFile(path, kCurrent);
        ASSERT_TRUE(current.accepted);
        EXPECT_EQ(current.record.duration, static_cast<std::uint32_t>(std::floor(probed)));
        // Literally the 3.1 s preroll ffmpeg sets stays in.
        EXPECT_EQ(ReadFile(path, kLiteral).record.duration, static_cast<std::uint32_t>(std::floor(probed + 3.1)));
    }
}

TEST(TodaysFiles, OggPlayTimeFromTheLastPage) {
    for (const std::string& path : {Today("ogg_long.ogg"), TestDataDir() + "\\ogg_tagged.ogg"}) {
        SCOPED_TRACE(path);
        const Read current = ReadFile(path, kCurrent);
        ASSERT_TRUE(current.accepted);
        EXPECT_EQ(current.record.duration, ReadFile(path, kLiteral).record.duration);
        EXPECT_EQ(current.record.duration, ProbedSeconds(path));
        const std::string bytes = ReadFileBytes(path);
        EXPECT_EQ(ogg::LastGranuleFromEnd(Span(bytes)), ogg::LastGranule(Span(bytes)));
    }
}

// An Ogg page of `body` bytes in as many segments as it takes, with the given granule position.
std::string OggPage(std::uint32_t granule, std::uint32_t sequence, std::size_t body) {
    std::string lacing(body / 255, '\xFF');
    lacing += static_cast<char>(body % 255);
    return std::string("OggS") + '\0' + '\0' + Le32(granule) + Le32(0) + Le32(1) + Le32(sequence) + Le32(0) +
           static_cast<char>(lacing.size()) + lacing + std::string(body, 'v');
}

TEST(TodaysFiles, OggLastPageFromTheEnd) {
    const std::string pages = OggPage(0, 0, 30) + OggPage(100, 1, 200) + OggPage(200, 2, 200);
    const struct {
        const char* what;
        std::string file;
        std::uint32_t granule;
    } cases[] = {
        {"the last page", pages, 200},
        {"a last page cut short: the one before", pages.substr(0, pages.size() - 10), 100},
        {"bytes after the last page", pages + std::string(300, 'j'), 200},
        {"a last page longer than the first read from the end", pages + OggPage(300, 3, 20000), 300},
        {"a capture pattern of another stream version", pages + "OggS\x01" + std::string(40, 'j'), 200},
        {"more junk than the tail read: the walk from the start", pages + std::string(ogg::kOggTailBytes, 'j'), 200},
        {"no page", std::string(100, 'j'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ogg::LastGranuleFromEnd(Span(c.file)), c.granule);
    }
}

// ---- Streams behind an ID3v2 tag, in fragments and over pages --------------------------

std::string Streams(const std::string& name) { return TestDataDir() + "\\streams\\" + name; }

// The six tags as ffprobe read them from the stream.
void ExpectProbedTags(const TuneRecord& r, const std::string& path) {
    const auto probed = Probe(path);
    auto value = [&](const char* name) { return probed.count(name) ? probed.at(name) : "<none>"; };
    EXPECT_EQ(Opt(r.Title()), value("title"));
    EXPECT_EQ(Opt(r.Artist()), value("artist"));
    EXPECT_EQ(Opt(r.Album()), value("album"));
    EXPECT_EQ(Opt(r.Year()), value("date"));
    EXPECT_EQ(Opt(r.Track()), value("track"));
    EXPECT_EQ(Opt(r.Genre()), value("genre"));
}

TEST(TodaysFiles, FlacAndOggBehindAnId3v2Tag) {
    const struct {
        const char* name;
        AudioType type;
        const char* heading;
    } files[] = {
        {"id3_front.flac", kAudioFlac, "fLaC Specific Info:"},
        {"id3_front.ogg", kAudioOgg, "Ogg Specific Info:"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = Streams(f.name);
        // Whichever reader comes first: the MP3 reader leaves the file to the stream's.
        for (bool anyKind : {false, true}) {
            const Read current = ReadFile(path, kCurrent, anyKind);
            ASSERT_TRUE(current.accepted);
            EXPECT_EQ(current.record.type, f.type);
            EXPECT_EQ(current.record.duration, ProbedSeconds(path));
            ExpectProbedTags(current.record, path);
            const ReportLines lines = StreamReportLines(current.record, kCurrent);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], f.heading);
        }
        // By the literal rules the tag makes the file an MP3 of its ID3 tags, as before.
        const Read literal = ReadFile(path, kLiteral);
        ASSERT_TRUE(literal.accepted);
        EXPECT_EQ(literal.record.type, kAudioMp3);
        EXPECT_EQ(Opt(literal.record.Title()), "Id3 Title");
    }
}

TEST(TodaysFiles, FragmentedMp4PlayTime) {
    for (const char* name : {"frag_isom.mp4", "frag_isom_moov_first.mp4", "frag_dash.mp4"}) {
        SCOPED_TRACE(name);
        const std::string path = Streams(name);
        const Read current = ReadFile(path, kCurrent);
        ASSERT_TRUE(current.accepted);
        EXPECT_EQ(current.record.type, kAudioMp4);
        EXPECT_EQ(current.record.duration, ProbedSeconds(path));
        EXPECT_EQ(Opt(current.record.Title()), Probe(path).at("title"));
        EXPECT_FALSE(ReadFile(path, kLiteral).accepted);  // brands isom and dash
    }
}

TEST(TodaysFiles, CommentHeaderOverSeveralPages) {
    const std::string path = Streams("cover.ogg");
    const Read current = ReadFile(path, kCurrent);
    ASSERT_TRUE(current.accepted);
    ExpectProbedTags(current.record, path);
    EXPECT_EQ(current.record.duration, ProbedSeconds(path));
    // Only the comments looked up are kept: the 160 KB picture is not.
    const std::string bytes = ReadFileBytes(path);
    const auto joined = ogg::JoinedCommentList(Span(bytes));
    ASSERT_TRUE(joined.has_value());
    EXPECT_LT(joined->size(), 1000u);
    // By the literal rules the picture's bytes run over the next page's header.
    const Read literal = ReadFile(path, kLiteral);
    ASSERT_TRUE(literal.accepted);
    EXPECT_EQ(Opt(literal.record.Genre()), kUnknownGenre);
}

// A page of one stream holding `segments` (lacing values) over `body`.
std::string OggPageOf(std::uint32_t serial, std::uint32_t sequence, bool continued, const std::string& lacing,
                      const std::string& body) {
    return std::string("OggS") + '\0' + static_cast<char>(continued ? 1 : 0) + Le32(0) + Le32(0) + Le32(serial) +
           Le32(sequence) + Le32(0) + static_cast<char>(lacing.size()) + lacing + body;
}

TEST(TodaysFiles, CommentPacketJoinedOverPages) {
    // A comment packet of a vendor "v", a skipped comment of 600 bytes and a
    // title, laced as 255, 255 on the first page and the rest on the next.
    const std::string skipped = "PICTURE=" + std::string(592, 'p');
    std::string packet = "\x03vorbis" + audio_fixture::CommentList("v", {skipped, "TITLE=Over", "GENRE=Jazz"});
    const std::string head = packet.substr(0, 510), tail = packet.substr(510);
    const std::string tailLacing(1, static_cast<char>(tail.size()));
    const std::string firstPage = OggPageOf(7, 1, false, "\xFF\xFF", head);
    const struct {
        const char* what;
        std::string pages;
        std::string title, genre;
    } cases[] = {
        {"the next page", firstPage + OggPageOf(7, 2, true, tailLacing, tail), "Over", "Jazz"},
        {"a page of another stream between",
         firstPage + OggPageOf(9, 0, false, "\x03", "abc") + OggPageOf(7, 2, true, tailLacing, tail), "Over", "Jazz"},
        {"an empty page between",
         firstPage + OggPageOf(7, 2, true, "", "") + OggPageOf(7, 3, true, tailLacing, tail), "Over", "Jazz"},
        {"a next page that does not continue it", firstPage + OggPageOf(7, 2, false, tailLacing, tail), "", ""},
        {"no next page", firstPage, "", ""},
        {"a next page cut short", firstPage + OggPageOf(7, 2, true, tailLacing, tail).substr(0, 40), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto list = ogg::JoinedCommentList(Span(c.pages));
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(ReaderCommentValue(*list, kCommentTitle, true).value_or(""), c.title);
        EXPECT_EQ(ReaderCommentValue(*list, kCommentGenre, true).value_or(""), c.genre);
        EXPECT_EQ(VorbisVendorText(*list), "");
    }

    // A comment claiming more than the packet holds ends the list, with the
    // comments before it kept and no buffer made of its length.
    const std::string forged = "\x03vorbis" + Le32(0) + Le32(3) + Le32(9) + "TITLE=One" + Le32(0xFFFFFFF0u) + "GENRE=";
    const std::string lacing(1, static_cast<char>(forged.size()));
    const auto list = ogg::JoinedCommentList(Span(OggPageOf(7, 1, false, lacing, forged)));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(ReaderCommentValue(*list, kCommentTitle, true).value_or(""), "One");
    EXPECT_FALSE(ReaderCommentValue(*list, kCommentGenre, true).has_value());
}

// An atom of `type` around `body`; a full atom's version and flags are part of the body.
std::string Atom(const char* type, const std::string& body) { return Be32(8 + body.size()) + type + body; }

TEST(TodaysFiles, FragmentDurationsFromTheirHeaders) {
    const std::string ftyp = Atom("ftyp", "isom" + Be32(0x200) + "isom");
    const std::string hdlr = Atom("hdlr", std::string(8, '\0') + "soun" + std::string(12, '\0') + '\0');
    const std::string mdhd = Atom("mdhd", std::string(12, '\0') + Be32(1000) + Be32(0) + std::string(4, '\0'));
    auto tkhd = [](std::uint32_t id) { return Atom("tkhd", std::string(12, '\0') + Be32(id) + std::string(64, '\0')); };
    const std::string trak = Atom("trak", tkhd(2) + Atom("mdia", mdhd + hdlr));
    const std::string mvhd = Atom("mvhd", std::string(12, '\0') + Be32(600) + Be32(0) + std::string(80, '\0'));
    auto trex = [](std::uint32_t id, std::uint32_t duration) {
        return Atom("trex", std::string(4, '\0') + Be32(id) + Be32(1) + Be32(duration) + Be32(0) + Be32(0));
    };
    auto moov = [&](const std::string& mvex) { return Atom("moov", mvhd + trak + Atom("mvex", mvex)); };
    // tfhd with the default-duration flag when `duration` is given.
    auto tfhd = [](std::uint32_t id, std::optional<std::uint32_t> duration) {
        return Atom("tfhd", Be32(duration ? 0x020008 : 0x020000) + Be32(id) + (duration ? Be32(*duration) : ""));
    };
    // trun of `count` samples; with `durations`, each sample's own (and its size).
    auto trun = [](std::uint32_t count, const std::vector<std::uint32_t>& durations = {}) {
        std::string body = Be32(durations.empty() ? 0x000201 : 0x000301) + Be32(count) + Be32(0);
        for (std::uint32_t d : durations) body += Be32(d) + Be32(100);
        return Atom("trun", body);
    };
    auto moof = [](const std::string& trafs) { return Atom("moof", Atom("mfhd", Be32(0) + Be32(1)) + trafs); };
    const std::string mdat = Atom("mdat", std::string(300, 'm'));
    const std::string mehd = Atom("mehd", Be32(0) + Be32(600 * 42));

    const struct {
        const char* what;
        std::string file;
        std::uint32_t duration;
    } cases[] = {
        {"the fragment duration of mehd, in the movie's time scale",
         ftyp + moov(mehd + trex(2, 10)) + moof(Atom("traf", tfhd(2, 1000) + trun(5))) + mdat, 42},
        {"durations of tfhd", ftyp + moov(trex(2, 10)) + moof(Atom("traf", tfhd(2, 1000) + trun(3))) + mdat +
                                  moof(Atom("traf", tfhd(2, 1000) + trun(4))) + mdat, 7},
        {"durations of trex where tfhd has none",
         ftyp + moov(trex(1, 5) + trex(2, 500)) + moof(Atom("traf", tfhd(2, std::nullopt) + trun(8))) + mdat, 4},
        {"each sample's own", ftyp + moov(trex(2, 10)) +
                                  moof(Atom("traf", tfhd(2, 1000) + trun(3, {1500, 1500, 1000}))) + mdat, 4},
        {"another track's fragments left out",
         ftyp + moov(trex(2, 1000)) + moof(Atom("traf", tfhd(3, 1000) + trun(50)) + Atom("traf", tfhd(2, 1000) + trun(6))) +
             mdat, 6},
        {"a run counting more samples than it holds",
         ftyp + moov(trex(2, 10)) + moof(Atom("traf", tfhd(2, 1000) + trun(0xFFFFFFF0u, {2000, 1000}))) + mdat, 3},
        {"an mdat of 64-bit size between fragments",
         ftyp + moov(trex(2, 1000)) + moof(Atom("traf", tfhd(2, 1000) + trun(2))) + Be32(1) + "mdat" + Be64(16 + 40) +
             std::string(40, 'm') + moof(Atom("traf", tfhd(2, 1000) + trun(3))), 5},
        {"a fragment cut short ends the walk",
         ftyp + moov(trex(2, 1000)) + moof(Atom("traf", tfhd(2, 1000) + trun(2))) + mdat +
             moof(Atom("traf", tfhd(2, 1000) + trun(3))).substr(0, 20), 2},
        {"no fragments", ftyp + moov(trex(2, 1000)) + mdat, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = Span(c.file);
        EXPECT_EQ(mp4::FragmentedDuration(bytes), c.duration);
        TuneRecord record;
        record.path = "C:\\Music\\Fragments.mp4";
        ASSERT_TRUE(mp4::ReadTags(bytes, mp4::CurrentBrandCode(bytes), record, kCurrent));
        EXPECT_EQ(record.duration, c.duration);
    }
    // Without "mvex" a file is not fragmented.
    EXPECT_FALSE(mp4::FragmentedDuration(Span(ftyp + Atom("moov", mvhd + trak) + mdat)).has_value());
}

// ---- The audio information report ------------------------------------------------------

TEST(TodaysFiles, ReportShowsTheRawHeaderAndTheOptionsPlayTime) {
    const std::string path = Today("mpeg2_vbr.mp3");
    for (const ReaderOptions& options : {kLiteral, kCurrent}) {
        const Read r = ReadFile(path, options);
        ASSERT_TRUE(r.accepted);
        const ReportLines lines = AudioReportLines(r.record, options);
        auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
        EXPECT_TRUE(has(options.modernTags ? "Duration:\t0:03" : "Duration:\t0:00"));
        // The first frame is lame's Xing frame; its header is shown as it is.
        EXPECT_TRUE(has("Version:\tMPEG Version 2 (ISO/IEC 13818-3)"));
        EXPECT_TRUE(has("Sample Rate:\t22050 Hz"));
    }
}

}  // namespace
