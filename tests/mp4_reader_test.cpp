// The MP4 reader: ffmpeg's MP4 and M4A files and crafted atoms for the
// brands, the metadata items, the media header and broken atom sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_fixture.h"
#include "readers/mp4_reader.h"
#include "test_support.h"

namespace {


using audio_fixture::Be16;
using audio_fixture::Be32;
using audio_fixture::Be64;

std::string Atom(const std::string& type, const std::string& body) { return Be32(8 + body.size()) + type + body; }
std::string Ftyp(const std::string& brand) { return Atom("ftyp", brand + Be32(0x200) + brand + "isom"); }

const std::string kNam = "\xA9nam", kArt = "\xA9" "ART", kAlb = "\xA9" "alb", kDay = "\xA9" "day", kToo = "\xA9too";

std::string Data(int kind, const std::string& payload, int version = 0) {
    return Atom("data", std::string{static_cast<char>(version), 0, 0, static_cast<char>(kind)} + Be32(0) + payload);
}
std::string TextItem(const std::string& type, const std::string& text) { return Atom(type, Data(1, text)); }
std::string NumberItem(const std::string& type, const std::string& payload) { return Atom(type, Data(0, payload)); }

// moov/udta/meta/ilst holding the items.
std::string MetaMoov(const std::string& items, const std::string& traks = "") {
    const std::string hdlr = Atom("hdlr", std::string(8, '\0') + "mdirappl" + std::string(9, '\0'));
    return Atom("moov", traks + Atom("udta", Atom("meta", std::string(4, '\0') + hdlr + Atom("ilst", items))));
}
std::string Mdhd0(std::uint32_t timeScale, std::uint32_t duration) {
    return Atom("mdhd", std::string(4, '\0') + Be32(0) + Be32(0) + Be32(timeScale) + Be32(duration) + Be32(0));
}
std::string Mdhd1(std::uint32_t timeScale, std::uint64_t duration) {
    return Atom("mdhd", std::string{1, 0, 0, 0} + Be64(0) + Be64(0) + Be32(timeScale) + Be64(duration) + Be32(0));
}
std::string Trak(const std::string& mdhd) { return Atom("trak", Atom("tkhd", std::string(84, '\0')) + Atom("mdia", mdhd)); }

std::string M4a(const std::string& atoms) { return Ftyp("M4A ") + atoms + Atom("mdat", std::string(40, 'A')); }

using Result = audio_fixture::ReadResult;
Result ReadPath(const std::string& path) { return audio_fixture::ReadPathWith(ReadMp4File, path); }
Result ReadBytes(const std::string& bytes) { return audio_fixture::ReadBytesWith(ReadMp4File, bytes, "crafted.m4a"); }

std::string DataFile(const std::string& name) { return testing_support::TestDataDir() + "\\wma_mp4\\" + name; }

double ProbedSeconds(const std::string& name) {
    const std::string text = testing_support::ReadFileBytes(DataFile(name) + ".probe");
    return text.empty() ? -1 : std::stod(text);
}

std::string Value(const TuneRecord& record, std::uint32_t key) { return record.Tag(key).value_or("<none>"); }

TEST(Mp4Reader, ReadsFfmpegFiles) {
    const std::pair<const char*, AudioType> cases[] = {
        {"aac.m4a", kAudioM4a}, {"aac_mp41.mp4", kAudioMp4}, {"aac_mp42.mp4", kAudioMp4}};
    for (const auto& [name, type] : cases) {
        Result r = ReadPath(DataFile(name));
        ASSERT_TRUE(r.accepted) << name;
        EXPECT_EQ(r.record.type, type) << name;
        EXPECT_EQ(Value(r.record, kTagTitle), "Sine");
        EXPECT_EQ(Value(r.record, kTagArtist), "Tester");
        EXPECT_EQ(Value(r.record, kTagAlbum), "Tones");
        EXPECT_EQ(Value(r.record, kTagYear), "2021");
        EXPECT_EQ(Value(r.record, kTagTrack), "7");
        EXPECT_EQ(Value(r.record, kTagGenre), "Unknown");  // ffmpeg writes a text genre item, not "gnre"
        const double probed = ProbedSeconds(name);
        ASSERT_GT(probed, 0);
        EXPECT_EQ(r.record.duration, static_cast<std::uint32_t>(std::floor(probed))) << name;
    }
}

TEST(Mp4Reader, DurationComesFromTheFirstTrackEvenIfVideo) {
    Result r = ReadPath(DataFile("video_first.mp4"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.record.type, kAudioMp4);
    EXPECT_EQ(r.record.duration, static_cast<std::uint32_t>(std::floor(ProbedSeconds("video_first.mp4"))));
    EXPECT_EQ(r.record.duration, 2u);  // the 4.5 s audio track comes second
    EXPECT_EQ(Value(r.record, kTagTitle), "video_first");

    Result crafted = ReadBytes(M4a(Atom("moov", Trak(Mdhd0(1000, 5000)) + Trak(Mdhd0(44100, 441000)))));
    EXPECT_EQ(crafted.record.duration, 5u);
}

TEST(Mp4Reader, ReportValues) {
    platform::FileHandle file = platform::OpenForSharedRead(DataFile("aac.m4a"));
    ASSERT_NE(file, nullptr);
    Mp4File mp4;
    ASSERT_TRUE(OpenMp4File(mp4, file));
    EXPECT_EQ(mp4.brandCode, kMp4BrandM4a);
    std::string encoder;
    std::uint32_t timeScale = 0;
    encoder = Mp4EncoderText(mp4);
    timeScale = Mp4TimeScale(mp4);
    CloseMp4File(mp4);
    platform::CloseFile(file);
    EXPECT_EQ(encoder.substr(0, 4), "Lavf");
    EXPECT_EQ(timeScale, 44100u);
}

TEST(Mp4Reader, Brands) {
    const std::pair<std::string, AudioType> cases[] = {
        {Ftyp("M4A "), kAudioM4a}, {Ftyp("m4a "), kAudioM4a}, {Ftyp("mp42"), kAudioMp4}, {Ftyp("Mp41"), kAudioMp4},
        {Ftyp("MP42"), kAudioMp4}, {Ftyp("isom"), kAudioUnknown}, {Ftyp("M4B "), kAudioUnknown},
        {Ftyp("mp4 "), kAudioUnknown},
        {Be32(11) + "ftypM4A ", kAudioUnknown},  // "ftyp" under 12 bytes
        {Atom("free", "") + Ftyp("M4A "), kAudioUnknown},
        {Be32(12) + "ftypM4A", kAudioUnknown},  // the file ends inside the brand
    };
    for (const auto& [start, type] : cases) {
        Result r = ReadBytes(start + Atom("mdat", "xx"));
        EXPECT_EQ(r.accepted, type != kAudioUnknown) << start;
        EXPECT_EQ(r.record.type, type) << start;
    }
    for (const char* name : {"aac_isom.mp4", "notes.txt", "wmav2.wma"}) EXPECT_FALSE(ReadPath(DataFile(name)).accepted) << name;
    EXPECT_FALSE(ReadBytes("").accepted);
    EXPECT_FALSE(ReadBytes(Be32(8) + "ftyp").accepted);
}

TEST(Mp4Reader, TextItems) {
    Result r = ReadBytes(M4a(MetaMoov(TextItem(kNam, "  \xC3\xA9t\xC3\xA9 ") + TextItem(kArt, " A ") +
                                      TextItem(kAlb, "   ") + TextItem(kDay, "1999") + TextItem(kToo, "enc"))));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(Value(r.record, kTagTitle), "\xC3\xA9t\xC3\xA9");  // UTF-8 kept byte for byte
    EXPECT_EQ(Value(r.record, kTagArtist), "A");
    EXPECT_EQ(Value(r.record, kTagAlbum), "");  // spaces only: filed empty
    EXPECT_EQ(Value(r.record, kTagYear), "1999");
    EXPECT_EQ(r.record.tags.size(), 5u);  // title, artist, album, year, genre; the encoder text is not a tag

    // Titles that do not count: spaces, a numeric item, version 1, missing.
    for (const std::string& item : {TextItem(kNam, " \t "), NumberItem(kNam, "x"), Atom(kNam, Data(1, "T", 1)),
                                    TextItem(kArt, "T")}) {
        Result untitled = ReadBytes(M4a(MetaMoov(item)));
        ASSERT_TRUE(untitled.accepted);
        EXPECT_EQ(Value(untitled.record, kTagTitle), "crafted");
    }
}

TEST(Mp4Reader, TrackAndGenre) {
    struct Case {
        std::string items, track, genre;
    } const cases[] = {
        {NumberItem("trkn", Be32(5) + Be32(0x000C0000)) + NumberItem("gnre", Be16(18)), "5", "Rock"},
        {NumberItem("gnre", Be16(0)), "<none>", "Unknown"},
        {NumberItem("gnre", Be16(1)), "<none>", "Blues"},
        {NumberItem("gnre", Be16(126)), "<none>", "Dance Hall"},
        {NumberItem("gnre", Be16(200)), "<none>", "Unknown"},
        {NumberItem("gnre", Be16(0xFFFF)), "<none>", "Unknown"},  // -1 less 1: negative
        {NumberItem("gnre", "\x01"), "<none>", "Unknown"},        // too short for a number
        {TextItem("gnre", " Jazz "), "<none>", "Jazz"},
        {TextItem("gnre", "  "), "<none>", ""},
        {Atom("gnre", Data(0, Be16(18), 1)), "<none>", "Unknown"},
        {NumberItem("trkn", Be32(0xFFFFFFFF)), "-1", "Unknown"},
        {NumberItem("trkn", Be16(5)), "<none>", "Unknown"},  // too short for a number
        {TextItem("trkn", "5"), "<none>", "Unknown"},
    };
    for (const auto& c : cases) {
        Result r = ReadBytes(M4a(MetaMoov(c.items)));
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(Value(r.record, kTagTrack), c.track);
        EXPECT_EQ(Value(r.record, kTagGenre), c.genre);
    }
}

TEST(Mp4Reader, MediaHeaderDuration) {
    const std::pair<std::string, std::uint32_t> cases[] = {
        {Trak(Mdhd0(44100, 10'000'000)), 226},
        {Trak(Mdhd1(48000, 1ull << 33)), 178956},
        {Trak(Mdhd0(0, 10'000'000)), 0},
        {Trak(Mdhd1(1, 1ull << 32 | 9)), 9},  // whole seconds beyond 32 bits wrap
        {Trak(Mdhd1(48000, 1ull << 33).substr(0, 36)), 0},  // version 1 cut short
        {Trak(Atom("mdhd", std::string(19, '\0'))), 0},
        {Atom("trak", Atom("tkhd", "")), 0},
        {"", 0},
    };
    for (const auto& [traks, seconds] : cases) {
        std::string moov = Atom("moov", traks);
        Result r = ReadBytes(M4a(moov));
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(r.record.duration, seconds);
    }
}

TEST(Mp4Reader, BadAtomSizesEndTheWalk) {
    const std::string items = TextItem(kNam, "T");
    std::string shortData = TextItem(kNam, "T");
    shortData.replace(8, 4, Be32(12));  // data atom smaller than its own header
    std::string longData = TextItem(kNam, "T");
    longData.replace(8, 4, Be32(100));  // data atom reaching past its item
    const std::string cases[] = {
        // Sizes 0 (to the end of the file), 1 (64-bit size follows) and 7 before the metadata.
        Be32(0) + "free" + MetaMoov(items),
        Be32(1) + "free" + Be64(16) + MetaMoov(items),
        Be32(7) + "free" + MetaMoov(items),
        // An atom reaching past the file's end.
        Be32(0xFFFFFFF0) + "free" + MetaMoov(items),
        MetaMoov(shortData),
        MetaMoov(longData),
        Atom("moov", Atom("udta", Atom("meta", "") + Atom("ilst", items))),
        Atom("moov", Atom("udta", Atom("meta", "\0\0\0\0"))),
        MetaMoov(Atom(kNam, "")),
    };
    for (const auto& atoms : cases) {
        // No trailing data atom, so the broken atom runs to the end of the file.
        Result r = ReadBytes(Ftyp("M4A ") + atoms);
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(Value(r.record, kTagTitle), "crafted");
        EXPECT_EQ(Value(r.record, kTagGenre), "Unknown");
        EXPECT_EQ(r.record.duration, 0u);
    }
    // The same metadata, well formed, is read.
    EXPECT_EQ(Value(ReadBytes(Ftyp("M4A ") + MetaMoov(items)).record, kTagTitle), "T");
}

// The reader reads the atoms it needs where they lie: here behind a large
// media data atom and, inside the item list, behind a large free atom.
TEST(Mp4Reader, AtomsFarIntoTheFileAreRead) {
    const std::string items = TextItem(kNam, "T") + Atom("free", std::string(20000, '\0')) + TextItem(kArt, "A");
    Result r = ReadBytes(Ftyp("M4A ") + Atom("mdat", std::string(20000, 'A')) + MetaMoov(items, Trak(Mdhd0(1000, 7000))));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(Value(r.record, kTagTitle), "T");
    EXPECT_EQ(Value(r.record, kTagArtist), "A");
    EXPECT_EQ(r.record.duration, 7u);
}

TEST(Mp4Reader, CutShortFileKeepsWhatIsThere) {
    // ffmpeg writes "moov" last, its metadata at the very end: title, artist,
    // album, year, encoder, genre text, track. Without the last 40 bytes the
    // genre item is cut and the track item gone; the rest is still read.
    std::string bytes = testing_support::ReadFileBytes(DataFile("aac.m4a"));
    ASSERT_GT(bytes.size(), 40u);
    Result r = ReadBytes(bytes.substr(0, bytes.size() - 40));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.record.type, kAudioM4a);
    EXPECT_EQ(Value(r.record, kTagTitle), "Sine");
    EXPECT_EQ(Value(r.record, kTagArtist), "Tester");
    EXPECT_EQ(Value(r.record, kTagAlbum), "Tones");
    EXPECT_EQ(Value(r.record, kTagYear), "2021");
    EXPECT_EQ(Value(r.record, kTagTrack), "<none>");
    EXPECT_EQ(r.record.duration, static_cast<std::uint32_t>(std::floor(ProbedSeconds("aac.m4a"))));

    // Crafted: every level claims more than the file holds.
    const std::string artist = TextItem(kArt, "Artist");
    const std::string whole = Ftyp("M4A ") + MetaMoov(TextItem(kNam, "Title") + artist, Trak(Mdhd0(1000, 7000)));
    struct Case {
        const char* what;
        std::size_t cut;
        const char* title;
        const char* artist;
    } cases[] = {
        {"the last item's data cut short", 2, "Title", "<none>"},
        {"only the last item's header left", artist.size() - 8, "Title", "<none>"},
        {"the last item's header cut short", artist.size() - 4, "Title", "<none>"},
        {"the first item's data cut short", artist.size() + 3, "crafted", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result cut = ReadBytes(whole.substr(0, whole.size() - c.cut));
        ASSERT_TRUE(cut.accepted);
        EXPECT_EQ(Value(cut.record, kTagTitle), c.title);
        EXPECT_EQ(Value(cut.record, kTagArtist), c.artist);
        EXPECT_EQ(cut.record.duration, 7u);
    }
    EXPECT_EQ(Value(ReadBytes(whole).record, kTagArtist), "Artist");
}

}  // namespace
