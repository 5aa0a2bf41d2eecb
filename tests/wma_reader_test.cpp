// The WMA reader: ffmpeg's ASF files and crafted headers for the tag
// sources, the defaults, the duration, the codec list and broken structures.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "audio_fixture.h"
#include "readers/wma_reader.h"
#include "test_support.h"

namespace {


using audio_fixture::Le16;
using audio_fixture::Le32;
using audio_fixture::Le64;

// A GUID from its text form, as ASF stores it.
std::string Guid(const char* text) {
    auto at = [text](int pos) { return static_cast<char>(std::stoi(std::string(text + pos, 2), nullptr, 16)); };
    std::string g = {at(6), at(4), at(2), at(0), at(11), at(9), at(16), at(14), at(19), at(21)};
    for (int i = 0; i < 6; ++i) g += at(24 + 2 * i);
    return g;
}

const char* const kHeaderGuid = "75B22630-668E-11CF-A6D9-00AA0062CE6C";
const char* const kFilePropertiesGuid = "8CABDCA1-A947-11CF-8EE4-00C00C205365";
const char* const kStreamPropertiesGuid = "B7DC0791-A9B7-11CF-8EE6-00C00C205365";
const char* const kAudioGuid = "F8699E40-5B4D-11CF-A8FD-00805F5C442B";
const char* const kVideoGuid = "BC19EFC0-5B4D-11CF-A8FD-00805F5C442B";
const char* const kContentGuid = "75B22633-668E-11CF-A6D9-00AA0062CE6C";
const char* const kExtendedGuid = "D2D0A440-E307-11D2-97F0-00A0C95EA850";
const char* const kCodecListGuid = "86D15240-311D-11D0-A3A4-00A0C90348F6";
const char* const kPaddingGuid = "1806D474-CADF-4509-A4BA-9AABCB96AAE8";

std::string Object(const char* guid, const std::string& body) { return Guid(guid) + Le64(24 + body.size()) + body; }

// UTF-16LE of a text given as UTF-16 units.
std::string Utf16(const std::u16string& text) {
    std::string s;
    for (char16_t u : text) s += Le16(u);
    return s;
}
std::string Wide(const std::u16string& text) { return Utf16(text) + Le16(0); }  // with its terminating zero

std::string AudioStream() { return Object(kStreamPropertiesGuid, Guid(kAudioGuid) + std::string(16, '\0')); }
std::string VideoStream() { return Object(kStreamPropertiesGuid, Guid(kVideoGuid) + std::string(16, '\0')); }
std::string FileProperties(std::uint64_t playDuration) {
    return Object(kFilePropertiesGuid, std::string(40, '\0') + Le64(playDuration) + std::string(32, '\0'));
}
std::string Content(const std::string& title, const std::string& author) {
    return Object(kContentGuid, Le16(title.size()) + Le16(author.size()) + Le16(0) + Le16(0) + Le16(0) + title + author);
}
struct Descriptor {
    std::string name;  // bytes as stored
    std::uint16_t type;
    std::string value;
};
std::string Extended(const std::vector<Descriptor>& descriptors) {
    std::string body = Le16(descriptors.size());
    for (const auto& d : descriptors) body += Le16(d.name.size()) + d.name + Le16(d.type) + Le16(d.value.size()) + d.value;
    return Object(kExtendedGuid, body);
}
Descriptor Text(const std::u16string& name, const std::u16string& value) { return {Wide(name), 0, Wide(value)}; }

// A header object holding the children (at least 3 are declared).
std::string AsfHeader(const std::vector<std::string>& children, std::optional<std::uint32_t> count = std::nullopt) {
    std::string body;
    for (const auto& c : children) body += c;
    const std::uint32_t declared = count ? *count : std::max<std::uint32_t>(3, children.size());
    return Guid(kHeaderGuid) + Le64(30 + body.size()) + Le32(declared) + "\x01\x02" + body;
}
// The header, then a stand-in for the data object.
std::string AsfFile(const std::vector<std::string>& children, std::optional<std::uint32_t> count = std::nullopt) {
    return AsfHeader(children, count) + std::string(50, 'D');
}

using Result = audio_fixture::ReadResult;
Result ReadPath(const std::string& path) { return audio_fixture::ReadPathWith(ReadWmaFile, path); }
Result ReadBytes(const std::string& bytes) { return audio_fixture::ReadBytesWith(ReadWmaFile, bytes, "crafted.wma"); }

std::string DataFile(const std::string& name) { return testing_support::TestDataDir() + "\\wma_mp4\\" + name; }

double ProbedSeconds(const std::string& name) {
    const std::string text = testing_support::ReadFileBytes(DataFile(name) + ".probe");
    return text.empty() ? -1 : std::stod(text);
}

std::string Value(const TuneRecord& record, std::uint32_t key) { return record.Tag(key).value_or("<none>"); }

TEST(WmaReader, ReadsFfmpegAsfFile) {
    Result r = ReadPath(DataFile("wmav2.wma"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.record.type, kAudioWma);
    // ffmpeg puts title and artist into the content description; its "title"
    // and "Author" descriptors are not the ones read.
    EXPECT_EQ(Value(r.record, kTagTitle), "Sine");
    EXPECT_EQ(Value(r.record, kTagArtist), "Tester");
    EXPECT_EQ(Value(r.record, kTagAlbum), "Tones");
    EXPECT_EQ(Value(r.record, kTagYear), "<none>");  // stored as "date", not "WM/Year"
    EXPECT_EQ(Value(r.record, kTagTrack), "7/12");
    EXPECT_EQ(Value(r.record, kTagGenre), "Rock");
    // The play duration includes the preroll, which ffmpeg sets to 3.1 s and ffprobe leaves out.
    const double probed = ProbedSeconds("wmav2.wma");
    ASSERT_GT(probed, 0);
    EXPECT_EQ(r.record.duration, static_cast<std::uint32_t>(std::floor(probed + 3.1)));
}

TEST(WmaReader, PrefersExtendedDescriptorsInRealFile) {
    Result r = ReadPath(DataFile("wmav2_extended.wma"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(Value(r.record, kTagTitle), "Alpha");  // "WM/Title" over the content title 'Beta'
    EXPECT_EQ(Value(r.record, kTagArtist), "\xC4rger Band");
    EXPECT_EQ(Value(r.record, kTagYear), "1999");
    EXPECT_EQ(Value(r.record, kTagGenre), "Jazz");
    EXPECT_EQ(Value(r.record, kTagAlbum), "<none>");
    EXPECT_EQ(Value(r.record, kTagTrack), "<none>");
}

TEST(WmaReader, CodecListForTheReport) {
    platform::FileHandle file = platform::OpenForSharedRead(DataFile("wmav2.wma"));
    ASSERT_NE(file, nullptr);
    WmaFile wma;
    ASSERT_TRUE(OpenWmaFile(wma, file));
    std::string name, description;
    bool audio = false;
    audio = WmaHasAudio(wma);
    name = WmaCodecName(wma);
    description = WmaCodecDescription(wma);
    CloseWmaFile(wma);
    platform::CloseFile(file);
    EXPECT_TRUE(audio);
    EXPECT_EQ(name, "Windows Media Audio V8");
    EXPECT_EQ(description, "");
}

TEST(WmaReader, DeclinesOtherFiles) {
    for (const char* name : {"video_first.asf", "notes.txt", "aac.m4a"}) EXPECT_FALSE(ReadPath(DataFile(name)).accepted) << name;
    EXPECT_FALSE(ReadBytes("").accepted);
}

TEST(WmaReader, TitleAndArtistSources) {
    struct Case {
        std::vector<Descriptor> extended;
        std::string contentTitle, contentAuthor;
        std::string title, artist;
    } const cases[] = {
        {{Text(u"WM/Title", u"A"), Text(u"WM/Author", u"X")}, Wide(u"B"), Wide(u"Y"), "A", "X"},
        {{Text(u"WM/Title", u""), Text(u"WM/Author", u"")}, Wide(u"B"), Wide(u"Y"), "B", "Y"},
        {{}, "", "", "crafted", "<none>"},
        // A title of spaces from the first source does not fall back to the second.
        {{Text(u"WM/Title", u"   ")}, Wide(u"B"), "", "crafted", "<none>"},
        {{Text(u"WM/Title", u" \tA b\r\n")}, "", Wide(u"  "), "A b", ""},
        // Texts stop at their first zero character; an odd last byte is dropped.
        {{{Wide(u"WM/Title"), 0, Utf16(u"Ab") + Le16(0) + Utf16(u"Cd")}}, "", Utf16(u"XY") + "Z", "Ab", "XY"},
        // Characters outside the ANSI code page become '?'.
        {{Text(u"WM/Title", u"Caf\u00e9 \u20ac \u4e2d")}, "", "", "Caf\xE9 \x80 ?", "<none>"},
    };
    for (const auto& c : cases) {
        Result r = ReadBytes(AsfFile({AudioStream(), Content(c.contentTitle, c.contentAuthor), Extended(c.extended)}));
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(Value(r.record, kTagTitle), c.title);
        EXPECT_EQ(Value(r.record, kTagArtist), c.artist);
    }
}

TEST(WmaReader, OtherValuesAndDefaults) {
    struct Case {
        std::vector<Descriptor> extended;
        std::string album, year, track, genre;
    } const cases[] = {
        {{Text(u"WM/AlbumTitle", u" Tones "), Text(u"WM/Year", u"2001"), Text(u"WM/TrackNumber", u"3/9"),
          Text(u"WM/Genre", u"Rock")},
         "Tones", "2001", "3/9", "Rock"},
        // Only strings are read: a numeric track gives no track, and stops the search for the name.
        {{{Wide(u"WM/TrackNumber"), 3, Le32(5)}, Text(u"WM/TrackNumber", u"5")}, "<none>", "<none>", "<none>", "Unknown"},
        // Spaces only: filed empty, and no "Unknown" for the genre.
        {{Text(u"WM/AlbumTitle", u"  "), Text(u"WM/Genre", u"   ")}, "", "<none>", "<none>", ""},
        // Names must match whole: a prefix or an empty name is not the genre, a name
        // stored without its terminating zero is.
        {{{"", 0, Wide(u"Pop")}, Text(u"WM/Gen", u"Ska"), Text(u"WM/GenreX", u"Funk")}, "<none>", "<none>", "<none>", "Unknown"},
        {{{Utf16(u"WM/Genre"), 0, Wide(u"Jazz")}}, "<none>", "<none>", "<none>", "Jazz"},
    };
    for (const auto& c : cases) {
        Result r = ReadBytes(AsfFile({AudioStream(), Extended(c.extended)}));
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(Value(r.record, kTagAlbum), c.album);
        EXPECT_EQ(Value(r.record, kTagYear), c.year);
        EXPECT_EQ(Value(r.record, kTagTrack), c.track);
        EXPECT_EQ(Value(r.record, kTagGenre), c.genre);
    }
}

TEST(WmaReader, Duration) {
    EXPECT_EQ(ReadBytes(AsfFile({AudioStream(), FileProperties(2'345'670'000)})).record.duration, 234u);
    EXPECT_EQ(ReadBytes(AsfFile({AudioStream()})).record.duration, 0u);
    // 2^32 seconds and more wrap to 32 bits.
    EXPECT_EQ(ReadBytes(AsfFile({AudioStream(), FileProperties((1ull << 32) * 10'000'000 + 70'000'000)})).record.duration, 7u);
    // File properties too short to hold the play duration.
    EXPECT_EQ(ReadBytes(AsfFile({AudioStream(), Object(kFilePropertiesGuid, std::string(40, '\x7f'))})).record.duration, 0u);
}

TEST(WmaReader, FirstStreamMustBeAudio) {
    EXPECT_FALSE(ReadBytes(AsfFile({VideoStream(), AudioStream(), Extended({Text(u"WM/Title", u"V")})})).accepted);
    EXPECT_TRUE(ReadBytes(AsfFile({AudioStream(), VideoStream()})).accepted);
    EXPECT_FALSE(ReadBytes(AsfFile({FileProperties(10)})).accepted);
    // A stream properties object too short to hold its stream type.
    EXPECT_FALSE(ReadBytes(AsfFile({Object(kStreamPropertiesGuid, Guid(kAudioGuid).substr(0, 8))})).accepted);
}

TEST(WmaReader, BrokenHeadersAreDeclined) {
    const std::string good = AsfFile({AudioStream(), FileProperties(10'000'000)});
    auto with = [&good](std::size_t offset, const std::string& bytes) {
        std::string s = good;
        s.replace(offset, bytes.size(), bytes);
        return s;
    };
    ASSERT_TRUE(ReadBytes(good).accepted);
    const std::pair<const char*, std::string> cases[] = {
        {"other GUID", with(0, "X")},
        {"header size under 30", with(16, Le64(29))},
        {"header past the end of the file", with(16, Le64(good.size() + 1))},
        {"header size beyond 32 bits", with(16, Le64(1ull << 32))},
        {"fewer than 3 children", with(24, Le32(2))},
        {"reserved 2 not 2", with(29, "\x01")},
        {"shorter than 30 bytes", good.substr(0, 29)},
        // Child objects that would stop the walk or overrun the header.
        {"child size 0", AsfFile({Object(kPaddingGuid, "").substr(0, 16) + Le64(0), AudioStream()})},
        {"child size 23", AsfFile({Object(kPaddingGuid, "").substr(0, 16) + Le64(23), AudioStream()})},
        {"child past the header", AsfFile({Object(kPaddingGuid, "").substr(0, 16) + Le64(~0ull), AudioStream()})},
        {"stream past the header", with(30 + 16, Le64(200))},
        {"fewer children declared than present", AsfFile({Object(kPaddingGuid, ""), Object(kPaddingGuid, ""),
                                                           Object(kPaddingGuid, ""), AudioStream()},
                                                          3)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(ReadBytes(bytes).accepted) << what;
    // More children declared than present: the walk ends at the header's end.
    EXPECT_TRUE(ReadBytes(AsfFile({AudioStream()}, 0xFFFFFFFF)).accepted);
}

// Child objects are read where they lie, here behind a large padding object.
TEST(WmaReader, ObjectsFarIntoTheHeaderAreRead) {
    Result r = ReadBytes(AsfFile({Object(kPaddingGuid, std::string(20000, '\0')), AudioStream(), FileProperties(70'000'000),
                                  Extended({Text(u"WM/Genre", u"Jazz")})}));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(Value(r.record, kTagGenre), "Jazz");
    EXPECT_EQ(r.record.duration, 7u);
}

TEST(WmaReader, TextsReachingPastTheirObjectAreIgnored) {
    std::string extended = Extended({Text(u"WM/Genre", u"Rock")});
    extended.replace(24 + 2 + 2 + 18 + 2, 2, Le16(200));  // the value length
    std::string content = Content(Wide(u"T"), Wide(u"A"));
    content.replace(24, 2, Le16(100));  // the title length
    Result r = ReadBytes(AsfFile({AudioStream(), content, extended}));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(Value(r.record, kTagTitle), "crafted");
    EXPECT_EQ(Value(r.record, kTagArtist), "<none>");  // the author would start past the object
    EXPECT_EQ(Value(r.record, kTagGenre), "Unknown");
    // More descriptors declared than present.
    std::string many = Extended({Text(u"WM/Genre", u"Rock")});
    many.replace(24, 2, Le16(0xFFFF));
    EXPECT_EQ(Value(ReadBytes(AsfFile({AudioStream(), many})).record, kTagGenre), "Rock");
}

TEST(WmaReader, CodecListEntries) {
    auto codecs = [](const std::string& header) {
        std::pair<std::string, std::string> texts;
        const asf::Bytes bytes(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
        texts.first = asf::CodecName(bytes);
        texts.second = asf::CodecDescription(bytes);
        return texts;
    };
    const std::string reserved(16, '\0');
    const std::string entry = Le16(2) + Le16(4) + Wide(u"WMA") + Le16(5) + Wide(u"64k!") + Le16(0);
    using Texts = std::pair<std::string, std::string>;
    EXPECT_EQ(codecs(AsfHeader({Object(kCodecListGuid, reserved + Le32(1) + entry)})), Texts("WMA", "64k!"));
    EXPECT_EQ(codecs(AsfHeader({Object(kCodecListGuid, reserved + Le32(0) + entry)})), Texts("", ""));
    EXPECT_EQ(codecs(AsfHeader({AudioStream()})), Texts("", ""));
    // A name running past the codec list: neither text; a description doing so: only the name.
    EXPECT_EQ(codecs(AsfHeader({Object(kCodecListGuid, reserved + Le32(1) + Le16(2) + Le16(40) + Wide(u"WMA"))})), Texts("", ""));
    EXPECT_EQ(codecs(AsfHeader({Object(kCodecListGuid, reserved + Le32(1) + Le16(2) + Le16(4) + Wide(u"WMA") + Le16(9))})),
              Texts("WMA", ""));
}

}  // namespace
