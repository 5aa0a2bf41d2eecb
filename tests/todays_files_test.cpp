// Today's files read as today's players read them (the setting
// ReadModernTags on): lame's MPEG 2 and 2.5 files, play times from Xing,
// Info and VBRI headers, ID3v2 extended headers, unsynchronisation, frames
// of size 0 and plain version 4 sizes, MP4 brands beyond M4A, mp41 and mp42,
// the WMA preroll and the Ogg play time from the end, each checked against
// ffprobe or what was written, and against the literal rules with the
// setting off.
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
#include "readers/mpeg_frames.h"
#include "readers/mpeg_vbr_header.h"
#include "readers/ogg_reader.h"
#include "readers/reader_dispatch.h"
#include "test_support.h"

namespace {

using audio_fixture::Be32;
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
Read ReadFile(const std::string& path, const ReaderOptions& options) {
    Read r;
    r.record.path = path;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    EXPECT_NE(file, nullptr) << path;
    if (!file) return r;
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    r.record.size = static_cast<std::uint32_t>(size);
    r.accepted = ReadByExtension(file, r.record, {}, options);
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
