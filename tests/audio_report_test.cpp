// The audio information report, line for line: the record's lines from
// chosen values, the stream sections from files made by lame, ffmpeg, flac
// and oggenc, and crafted MPEG streams for the header search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "readers/audio_report.h"
#include "test_support.h"

namespace {

using Lines = std::vector<std::string>;

std::string DataFile(const std::string& name) { return testing_support::TestDataDir() + "\\" + name; }

// The encoder's name as another tool read it, written beside the file.
std::string Vendor(const std::string& name) { return testing_support::ReadFileBytes(DataFile(name) + ".vendor"); }

TuneRecord Record(const std::string& path, AudioType type) {
    TuneRecord t;
    t.path = path;
    t.size = static_cast<std::uint32_t>(testing_support::ReadFileBytes(path).size());
    t.type = type;
    return t;
}

using audio_fixture::Be32;

// An ID3v2 tag of `tagSize` bytes (all padding) followed by `audio`.
std::string AfterId3v2(std::uint32_t tagSize, const std::string& audio) {
    std::string s = "ID3";
    // Major version 3, revision 0 and no flags. The braces append all three bytes, where a string
    // literal would stop at the first NUL.
    s += {3, 0, 0};
    // The size is stored seven bits to a byte, highest group first, and leaves out the ten header
    // bytes: 16 is written as 00 00 00 10, and 200 would be 00 00 01 48, in hex. Four groups hold
    // 28 bits; a larger size would lose its upper bits.
    for (int shift : {21, 14, 7, 0}) s.push_back(static_cast<char>(tagSize >> shift & 0x7F));
    return s + std::string(tagSize, '\0') + audio;
}

// The report is built here, while the scratch folder is still in scope, because the stream lines
// are read from the file and not from the record. The name stays crafted.mp3 whatever type is
// passed.
Lines StreamOfBytes(const std::string& bytes, AudioType type = kAudioMp3) {
    testing_support::ScratchDir dir;
    std::string path = dir.File("crafted.mp3");
    testing_support::WriteFileBytes(path, bytes);
    return StreamReportLines(Record(path, type));
}

// Pins the order and text of the complete report. No artist is filed, yet its line must appear
// with nothing after the tab, and the filed comment must not appear at all.
TEST(AudioReport, WholeReportOfAnMp3) {
    std::string path = DataFile("report\\mp3_flags.mp3");
    TuneRecord t = Record(path, kAudioMp3);
    t.selected = 1;
    // 185 = 3 * 60 + 5, shown as 3:05 with the seconds padded to two digits.
    t.duration = 185;
    FileTag(t.tags, kTagTitle, "Flag Song");
    // The length 8 counts three letters, the NUL and four more letters. Without it the string
    // itself would end at Cut and the report's own cut would go untested.
    FileTag(t.tags, kTagAlbum, std::string("Cut\0Here", 8));  // %s ends at the NUL
    FileTag(t.tags, kTagYear, "2001");
    FileTag(t.tags, kTagTrack, "4/9");
    FileTag(t.tags, kTagGenre, "Rock");
    FileTag(t.tags, kTagComment, "not shown");
    // The first 20 lines, down to the blank one after Duration, come from the record; the stream
    // section follows. The labels Padding and Private are expected without a colon.
    Lines expected = {
        "Audio Info:", "----------", "",
        "Title:\tFlag Song", "Artist:\t", "Album:\tCut", "Year:\t2001", "Track:\t4/9", "Genre:\tRock",
        "",
        "State:\tSelected",
        "", "File Info:", "----------", "",
        "Name:\t" + path, "Size:\t" + std::to_string(t.size), "Type:\tMP3", "Duration:\t3:05",
        "",
        "MPEG Specific Info:", "----------", "",
        "Version:\tMPEG Version 1 (ISO/IEC 11172-3)",
        "Layer:\tLayer-3",
        "Protection:\tProtected by CRC (16bit crc follows header)",
        "Bit Rate:\t160 kbps",
        "Sample Rate:\t44100 Hz",
        "Padding\tFrame is not padded",
        "Private\tPrivate bit is not set",
        "Mode:\tJoint stereo",
        "Mode Extension:\tIntensity stereo OFF - MS stereo ON",
        "Copyright:\tAudio is copyrighted",
        "Original/Copy:\tCopy of original media",
        "Emphasis:\t50/15 ms emphasis",
    };
    EXPECT_EQ(AudioReportLines(t), expected);
}

TEST(AudioReport, StateDurationAndType) {
    struct Case {
        std::uint32_t selected, duration;
        AudioType type;
        const char *state, *duration_text, *type_text;
    };
    // A selected value of 2 must read as not selected; just 1 counts. Minutes are not carried into
    // hours, so 4500 seconds is 4500 / 60 = 75:00. An unknown type keeps its label with an empty
    // value.
    const Case cases[] = {
        {0, 59, kAudioOgg, "State:\tNot selected", "Duration:\t0:59", "Type:\tOGG"},
        {2, 600, kAudioM4a, "State:\tNot selected", "Duration:\t10:00", "Type:\tM4A"},
        {1, 4500, kAudioUnknown, "State:\tSelected", "Duration:\t75:00", "Type:\t"},
        {1, 0, kAudioWma, "State:\tSelected", "Duration:\t0:00", "Type:\tWMA"},
    };
    for (const Case& c : cases) {
        TuneRecord t;
        t.selected = c.selected;
        t.duration = c.duration;
        t.type = c.type;
        // Above 2147483647, so a size printed as a signed 32-bit number would come out negative.
        t.size = 4000000000u;
        Lines lines = RecordReportLines(t);
        // Stops the test here if the list is short, before the fixed indexes below read past its
        // end.
        ASSERT_EQ(lines.size(), 20u);
        EXPECT_EQ(lines[10], c.state);
        EXPECT_EQ(lines[16], "Size:\t4000000000");
        EXPECT_EQ(lines[17], c.type_text);
        EXPECT_EQ(lines[18], c.duration_text);
        EXPECT_EQ(lines[3], "Title:\t");
        EXPECT_EQ(lines[19], "");
    }
}

TEST(AudioReport, MpegSectionsOfEncodedFiles) {
    struct Case {
        const char* file;
        Lines fields;  // the lines after the heading
    };
    const Case cases[] = {
        {"mp3_cbr128.mp3",
         {"Version:\tMPEG Version 1 (ISO/IEC 11172-3)", "Layer:\tLayer-3", "Protection:\tNot protected",
          "Bit Rate:\t128 kbps", "Sample Rate:\t44100 Hz", "Padding\tFrame is not padded",
          "Private\tPrivate bit is not set", "Mode:\tSingle channel", "Copyright:\tAudio is not copyrighted",
          "Original/Copy:\tOriginal media", "Emphasis:\tNo emphasis"}},
        {"mp3_layer2.mp2",
         {"Version:\tMPEG Version 1 (ISO/IEC 11172-3)", "Layer:\tLayer-2", "Protection:\tNot protected",
          "Bit Rate:\t128 kbps", "Sample Rate:\t44100 Hz", "Padding\tFrame is not padded",
          "Private\tPrivate bit is not set", "Mode:\tSingle channel", "Copyright:\tAudio is not copyrighted",
          "Original/Copy:\tOriginal media", "Emphasis:\tNo emphasis"}},
        {"mp3_mpeg25.mp3",
         {"Version:\tMPEG Version 2.5", "Layer:\tLayer-3", "Protection:\tNot protected", "Bit Rate:\t32 kbps",
          "Sample Rate:\t11025 Hz", "Padding\tFrame is not padded", "Private\tPrivate bit is not set",
          "Mode:\tSingle channel", "Copyright:\tAudio is not copyrighted", "Original/Copy:\tOriginal media",
          "Emphasis:\tNo emphasis"}},
    };
    for (const Case& c : cases) {
        // The heading is common to all cases, which therefore list 11 field lines each. These
        // files are single channel, so no Mode Extension line is expected, unlike in the joint
        // stereo report above.
        Lines expected = {"MPEG Specific Info:", "----------", ""};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(StreamReportLines(Record(DataFile(c.file), kAudioMp3)), expected) << c.file;
    }
}

TEST(AudioReport, MpegSearchStepsOverRejectedHeaders) {
    // After the tag: FF FF FF FF (bitrate index 15), then MPEG 2 Layer I,
    // free format, padded, private, joint stereo with bands 12 to 31.
    Lines lines = StreamOfBytes(AfterId3v2(16, "\xFF\xFF\xFF\xFF" + Be32(0xFFF70B67) + std::string(8, '\0')));
    Lines expected = {"MPEG Specific Info:", "----------", "",
                      "Version:\tMPEG Version 2 (ISO/IEC 13818-3)",
                      "Layer:\tLayer-1",
                      "Protection:\tNot protected",
                      "Bit Rate:\t0 kbps",
                      "Sample Rate:\t16000 Hz",
                      "Padding\tFrame is padded with one extra slot",
                      "Private\tPrivate bit is set",
                      "Mode:\tJoint stereo",
                      "Mode Extension:\tBands 12 to 31",
                      "Copyright:\tAudio is not copyrighted",
                      "Original/Copy:\tOriginal media",
                      "Emphasis:\tCCIT J.17 emphasis"};
    EXPECT_EQ(lines, expected);

    // Reserved version, reserved layer, bad sample rate: no header, no section.
    EXPECT_TRUE(StreamOfBytes(Be32(0xFFEB9044) + Be32(0xFFF99044) + Be32(0xFFFB9C44) + "    ").empty());
    // A valid header in the last four bytes is never reached.
    EXPECT_TRUE(StreamOfBytes(AfterId3v2(0, Be32(0xFFFB90C4))).empty());
    // One byte after the same header is enough for it to be found. C4 means single channel, so the
    // section has 3 heading lines and 11 fields, with no Mode Extension.
    EXPECT_EQ(StreamOfBytes(AfterId3v2(0, Be32(0xFFFB90C4) + " ")).size(), 14u);
    // A tag that claims more than the file holds leaves nothing to search.
    EXPECT_TRUE(StreamOfBytes(std::string("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + Be32(0xFFFB90C4) + "    ").empty());
}

TEST(AudioReport, FlacOggMp4AndWmaSections) {
    struct Case {
        const char* file;
        AudioType type;
        Lines expected;
    };
    // Encoder names come from the files beside the samples, so regenerating both with another
    // encoder keeps the test valid. The metaflac sample is expected to name the same encoder as
    // the stereo one. The managed Ogg file reads VBR and gains minimum and maximum lines, which
    // the quality one lacks.
    const Case cases[] = {
        {"report\\flac_stereo.flac", kAudioFlac,
         {"fLaC Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\flac_stereo.flac"),
          "Sample Rate\t44.1 kHz"}},
        {"flac_metaflac.flac", kAudioFlac,
         {"fLaC Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\flac_stereo.flac"),
          "Sample Rate\t48.0 kHz"}},
        {"report\\ogg_quality.ogg", kAudioOgg,
         {"Ogg Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\ogg_quality.ogg"), "Version:\t0",
          "Channels:\t2", "Sample Rate\t44.1 kHz", "Bit Rate\t112.0 kHz CBR", "Block size 0\t256",
          "Block size 1\t2048", "Framing bit\t1"}},
        {"report\\ogg_managed.ogg", kAudioOgg,
         {"Ogg Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\ogg_managed.ogg"), "Version:\t0",
          "Channels:\t2", "Sample Rate\t44.1 kHz", "Bit Rate\t128.0 kHz VBR", "Min Bit Rate\t96.0 kHz",
          "Max Bit Rate\t160.0 kHz", "Block size 0\t256", "Block size 1\t2048", "Framing bit\t1"}},
        {"report\\aac.m4a", kAudioM4a,
         {"M4A Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\aac.m4a"), "Sample Rate\t44.1 kHz"}},
        {"report\\aac.mp4", kAudioMp4,
         {"MP4 Specific Info:", "----------", "", "Codec:\t" + Vendor("report\\aac.mp4"), "Sample Rate\t44.1 kHz"}},
        {"wma_mp4\\wmav2.wma", kAudioWma,
         {"WMA Specific Info:", "----------", "", "Codec:\tWindows Media Audio V8", "Description:\t"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StreamReportLines(Record(DataFile(c.file), c.type)), c.expected) << c.file;
}

TEST(AudioReport, SectionMissingWhenTheFileCannotBeRead) {
    struct Case {
        const char* file;
        AudioType type;
    };
    // The last two cases pair a readable FLAC file with a type that has no section, showing that
    // the record's type picks the reader and not the file's content.
    const Case cases[] = {
        {"report\\no such file.mp3", kAudioMp3},  // not there
        {"report\\aac.m4a", kAudioFlac},          // another kind's file object declines
        {"report\\flac_stereo.flac", kAudioOgg},
        {"report\\ogg_quality.ogg", kAudioMp4},
        {"report\\aac.mp4", kAudioWma},
        {"wma_mp4\\video_first.asf", kAudioWma},  // ASF without audio
        {"not_audio.txt", kAudioMp3},             // no frame header anywhere
        {"report\\flac_stereo.flac", kAudioUnknown},
        {"report\\flac_stereo.flac", 7},
    };
    for (const Case& c : cases) {
        TuneRecord t = Record(DataFile(c.file), c.type);
        EXPECT_TRUE(StreamReportLines(t).empty()) << c.file;
        // With no section the whole report must equal the record's lines, with no stray heading
        // added.
        EXPECT_EQ(AudioReportLines(t), RecordReportLines(t)) << c.file;
    }
}

TEST(AudioReport, OggBitRatesAreUnsigned) {
    VorbisIdentification id;
    id.sampleRate = 8000;
    // With no maximum or minimum set here, the rate is labelled CBR and the list has 11 lines.
    id.nominalBitRate = 128000;
    id.blockSize0 = 64;
    // One more than a signed 16-bit number can hold, so it must not turn negative.
    id.blockSize1 = 32768;
    Lines cbr = OggReportLines("v", id);
    ASSERT_EQ(cbr.size(), 11u);
    EXPECT_EQ(cbr[6], "Sample Rate\t8.0 kHz");
    EXPECT_EQ(cbr[7], "Bit Rate\t128.0 kHz CBR");
    EXPECT_EQ(cbr[9], "Block size 1\t32768");

    // Setting the maximum alone switches the label to VBR and adds two lines, 13 in all.
    // 4294967295 / 1000 rounds to 4294967.3, while a signed reading would give a value just below
    // zero.
    id.maxBitRate = 0xFFFFFFFFu;  // -1, "not set", read as unsigned
    // 1 / 1000 rounds down to 0.0, and the line is still printed.
    id.nominalBitRate = 1;
    Lines vbr = OggReportLines("v", id);
    ASSERT_EQ(vbr.size(), 13u);
    EXPECT_EQ(vbr[7], "Bit Rate\t0.0 kHz VBR");
    EXPECT_EQ(vbr[8], "Min Bit Rate\t0.0 kHz");
    EXPECT_EQ(vbr[9], "Max Bit Rate\t4294967.3 kHz");
    EXPECT_EQ(Thousandths(44100), "44.1");
    EXPECT_EQ(Thousandths(22050), "22.1");  // 22.05 in binary lies just above the half
}

}  // namespace
