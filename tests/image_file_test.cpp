// The library image file: round trips, the byte layout, short and damaged
// files, the older layouts and their companion files, and safe saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format_text.h"
#include "base/system_error_text.h"
#include "library/image_file.h"
#include "library/image_format.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

// The start's report of a damaged "Corvinel.dat" in `dir`.
std::string DamagedText(const testing_support::ScratchDir& dir, const std::string& reason) {
    // Built from the same format constant as the program, so the tests check the path and the
    // reason while the wording can change freely.
    return FormatText(kImageDamagedText, dir.File("Corvinel.dat").c_str(), reason.c_str());
}

using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Little-endian file bytes built by hand.
struct Bytes {
    // The methods append to `s` and return the object, so a record can be written as one chain in
    // file order.
    std::string s;
    Bytes& U32(std::uint32_t v) {
        // Low byte first: 01020304 hex is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::string& text) {
        // Texts are stored as a 32-bit length and then the bytes, without a terminator, which is
        // why a value may hold a NUL.
        U32(static_cast<std::uint32_t>(text.size()));
        s += text;
        return *this;
    }
    Bytes& Zeros(std::size_t n) {
        s.append(n, '\0');
        return *this;
    }
    Bytes& Index(const std::string& name, std::uint32_t count, std::int32_t ticked) {
        // The cast keeps the bit pattern of a negative tick: -1 is stored as FF FF FF FF.
        return Text(name).U32(count).U32(static_cast<std::uint32_t>(ticked));
    }
};

Bytes OlderHeader(std::uint32_t version1, std::uint32_t version2) {
    Bytes b;
    // Four numbers of 4 bytes and 240 zeros make the 256 bytes of the header.
    b.U32(kOlderMagic1).U32(kOlderMagic2).U32(version1).U32(version2).Zeros(240);
    return b;
}

TuneRecord Tune(std::string path, std::uint32_t size, std::uint32_t selected, AudioType type,
                std::uint32_t duration, TagMap tags) {
    return TuneRecord{std::move(path), size, selected, type, duration, std::move(tags)};
}

void ExpectSameEntries(const IndexList& actual, const IndexList& expected, const char* list) {
    // A failed ASSERT leaves only this helper, not the calling test. It keeps `a` from running
    // past the end of a shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << list;
    auto a = actual.begin();
    for (const IndexEntry& e : expected) {
        EXPECT_EQ(a->name, e.name) << list;
        EXPECT_EQ(a->count, e.count) << list << " " << e.name;
        EXPECT_EQ(a->ticked, e.ticked) << list << " " << e.name;
        ++a;
    }
}

// Every field of every record and the order of all five lists; manual
// selections come back in the order of the tunes.
void ExpectSameImage(const LibraryImage& actual, const LibraryImage& expected) {
    // The equal sizes let `a` advance in step with the expected tunes below.
    ASSERT_EQ(actual.tunes.size(), expected.tunes.size());
    auto a = actual.tunes.begin();
    std::vector<const TuneRecord*> selected;
    for (const TuneRecord& e : expected.tunes) {
        EXPECT_EQ(a->path, e.path);
        EXPECT_EQ(a->size, e.size) << e.path;
        EXPECT_EQ(a->selected, e.selected) << e.path;
        EXPECT_EQ(a->type, e.type) << e.path;
        EXPECT_EQ(a->duration, e.duration) << e.path;
        EXPECT_EQ(a->tags, e.tags) << e.path;
        // Collected from the loaded image itself, because manualSelections holds pointers to its
        // own tunes. Comparing addresses catches an entry pointing anywhere else. The expected
        // image's own selections are not looked at.
        if (a->selected == 1) selected.push_back(&*a);
        ++a;
    }
    EXPECT_EQ(std::vector<const TuneRecord*>(actual.manualSelections.begin(), actual.manualSelections.end()),
              selected);
    ExpectSameEntries(actual.genres, expected.genres, "genres");
    ExpectSameEntries(actual.artists, expected.artists, "artists");
    ExpectSameEntries(actual.aggregateMembers, expected.aggregateMembers, "aggregateMembers");
}

LibraryImage SampleImage() {
    LibraryImage image;
    // The size is above the largest signed 32-bit number, so handling it as signed anywhere would
    // show.
    image.tunes.push_back(Tune("C:\\Music\\b.mp3", 4000000000u, 1, kAudioMp3, 245,
                               {{kTagTitle, "Song B"}, {kTagArtist, "Ann"}, {kTagAlbum, "First"}, {kTagYear, "1999"},
                                {kTagComment, "Composer"}, {kTagTrack, "3/12"}, {kTagGenre, "Rock"}}));
    // An empty title, a value with a NUL inside, an unknown type code.
    image.tunes.push_back(Tune("C:\\Music\\a.flac", 7, 0, 9, 0,
                               {{kTagTitle, ""}, {kTagArtist, std::string("A\0B", 3)}, {kTagGenre, "Jazz"}}));
    // Extremes in one record: a path outside ASCII, size 0, a negative type, the largest duration
    // and no tags.
    image.tunes.push_back(Tune("C:\\Music\\\xE9t\xE9.ogg", 0, 1, -2, 0xFFFFFFFFu, {}));
    // An empty path and a tag key the program has no name for must both come back unchanged.
    image.tunes.push_back(Tune("", 12, 0, kAudioM4a, 61, {{TagKey("ZZZZ"), "x"}, {kTagGenre, "Rock"}}));
    // Ticked in a different order from the tunes.
    image.manualSelections.push_back(&*std::next(image.tunes.begin(), 2));
    // The third tune is ticked before the first, the reverse of their order in the file, so a load
    // that gives tune order can be told from one that gives ticking order.
    image.manualSelections.push_back(&image.tunes.front());
    // An empty name, a count of 0 and a tick of -1 have to survive as they are; a load in full
    // does not tidy the lists.
    image.genres = {{"Rock", 2, 1}, {"Aggregate", 1, 0}, {"", 0, -1}};
    image.artists = {{"Ann", 1, 1}, {std::string("A\0B", 3), 1, 0}};
    image.aggregateMembers = {{"Jazz", 1, 1}, {"Ska", 0, 0}};
    return image;
}

TEST(ImageFile, RoundTripKeepsEveryFieldAndOrder) {
    ScratchDir dir;
    PromptRecorder boxes;
    LibraryImage original = SampleImage();
    ASSERT_TRUE(SaveLibraryImage(original, dir.Path()));
    // The save writes under this name first, and nothing of it may stay behind after success.
    EXPECT_FALSE(platform::FileExists(dir.File("Corvinel.dat.new")));

    LibraryImage loaded;
    LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
    ExpectSameImage(loaded, original);
    EXPECT_TRUE(boxes.Seen().empty());

    // Saved again, the loaded image gives the same bytes.
    std::string first = ReadFileBytes(dir.File("Corvinel.dat"));
    ScratchDir again;
    ASSERT_TRUE(SaveLibraryImage(loaded, again.Path()));
    EXPECT_EQ(ReadFileBytes(again.File("Corvinel.dat")), first);
}

TEST(ImageFile, ByteLayoutOfASmallImage) {
    ScratchDir dir;
    LibraryImage image;
    // The genre is given before the title on purpose: the file order has to come from the keys.
    image.tunes.push_back(Tune("C:\\t.mp3", 0x01020304, 1, kAudioWma, 300,
                               {{kTagGenre, "Pop"}, {kTagTitle, "Hi"}}));
    image.manualSelections.push_back(&image.tunes.back());
    image.genres = {{"Pop", 1, 1}};
    image.artists = {{"Bo", 2, 0}};
    image.aggregateMembers = {{"Ska", 3, 1}};
    ASSERT_TRUE(SaveLibraryImage(image, dir.Path()));

    Bytes expected;
    // Two magic numbers, versions 1 and 2, then four counts with the tunes first, all 1 here. With
    // the 224 zeros that makes 8 * 4 + 224 = 256 bytes.
    expected.U32(0x128A0E9C).U32(0x4B5DF361).U32(1).U32(2).U32(1).U32(1).U32(1).U32(1).Zeros(224);
    // A tune record is path, size, selected, type, duration and the number of tags, followed by
    // the tags.
    expected.Text("C:\\t.mp3").U32(0x01020304).U32(1).U32(2).U32(300).U32(2);
    // Read low byte first, "TIT2" is 32544954 hex and "TCON" is 4E4F4354 hex, so the last letter
    // decides and the title comes first. In alphabetical order it would be the other way round.
    expected.s += "TIT2";  // keys ascending, read as unsigned numbers: TIT2 before TCON
    expected.Text("Hi");
    expected.s += "TCON";
    expected.Text("Pop");
    // "Bo" and "Ska" belong to no tune in this image: the save writes the lists as they stand and
    // does not count them again.
    expected.Index("Pop", 1, 1).Index("Bo", 2, 0).Index("Ska", 3, 1);
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), expected.s);
}

TEST(ImageFile, EmptyImageIs256BytesAndLoadsSilently) {
    ScratchDir dir;
    PromptRecorder boxes;
    ASSERT_TRUE(SaveLibraryImage(LibraryImage{}, dir.Path()));
    Bytes expected;
    // Only the header is left, with all four counts among the zeros: 16 + 240 = 256 bytes.
    expected.U32(0x128A0E9C).U32(0x4B5DF361).U32(1).U32(2).Zeros(240);
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), expected.s);

    LibraryImage loaded;
    LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
    ExpectSameImage(loaded, LibraryImage{});
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ImageFile, NoFileAtAllLoadsAnEmptyImageSilently) {
    ScratchDir dir;
    PromptRecorder boxes;
    LibraryImage loaded;
    LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
    ExpectSameImage(loaded, LibraryImage{});
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ImageFile, ShortOrDamagedFilesKeepWhatWasReadAndSayNoMore) {
    // The sample's first two tunes alone tell where the third tune record starts.
    LibraryImage image = SampleImage();
    LibraryImage firstTwo;
    // Only the tunes are copied, so the file saved from this image has a header and two records
    // and no lists after them.
    firstTwo.tunes.assign(image.tunes.begin(), std::next(image.tunes.begin(), 2));
    ScratchDir source;
    ASSERT_TRUE(SaveLibraryImage(firstTwo, source.Path()));
    // The header has a fixed size and the tunes follow it directly, so the length of this shorter
    // file is the offset of the third record in the full one.
    std::size_t thirdTune = ReadFileBytes(source.File("Corvinel.dat")).size();
    ASSERT_TRUE(SaveLibraryImage(image, source.Path()));
    std::string whole = ReadFileBytes(source.File("Corvinel.dat"));

    // A path length far beyond the end, in the second tune record.
    Bytes hugeLength;
    // The header promises three tunes and the file holds one complete record, "a", with no tags.
    hugeLength.U32(0x128A0E9C).U32(0x4B5DF361).U32(1).U32(2).U32(3).U32(0).U32(0).U32(0).Zeros(224);
    hugeLength.Text("a").U32(1).U32(1).U32(1).U32(1).U32(0);
    // Only 40 bytes follow a stated length of almost 4 GB. Adding that length to the read position
    // in 32 bits would wrap round to a small number and pass a bounds check.
    hugeLength.U32(0xFFFFFFF0u).Zeros(40);

    struct Case {
        const char* name;
        std::string bytes;
        std::size_t tunes, genres, artists, members;
    } cases[] = {
        // The genres and artists are those of the tunes kept.
        {"cut inside the third tune record", whole.substr(0, thirdTune + 9), 2, 2, 2, 0},
        {"cut inside the third tune's tags", whole.substr(0, thirdTune + 30), 2, 2, 2, 0},
        {"cut inside the artists", whole.substr(0, whole.size() - 40), 4, 2, 2, 0},
        {"length beyond the end", hugeLength.s, 1, 0, 0, 0},
        {"shorter than the header", whole.substr(0, 255), 0, 0, 0, 0},
        {"empty file", "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteFileBytes(dir.File("Corvinel.dat"), c.bytes);
        // The older files are not consulted after a failure.
        WriteFileBytes(dir.File("Genre.dat"), Bytes().Index("Old", 1, 1).s);
        PromptRecorder boxes;
        LibraryImage loaded;
        LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
        EXPECT_EQ(loaded.tunes.size(), c.tunes);
        // The sample's own list has three genres, among them the aggregate and an empty name. Two
        // shows that the list was built again from the tunes, "Rock" and "Jazz", even where the
        // genres had been read in full.
        EXPECT_EQ(loaded.genres.size(), c.genres);
        EXPECT_EQ(loaded.artists.size(), c.artists);
        EXPECT_EQ(loaded.aggregateMembers.size(), c.members);
        // ASSERT, because the next lines index the first box.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        EXPECT_EQ(boxes.Seen()[0].text, DamagedText(dir, SystemReasonText(platform::kErrorHandleEof)));
    }

    // What was read before the cut is intact, selections included, and the
    // lists count the tunes kept.
    ScratchDir dir;
    WriteFileBytes(dir.File("Corvinel.dat"), whole.substr(0, thirdTune + 9));
    PromptRecorder boxes;
    LibraryImage loaded;
    LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
    // The cut comes before any list, so no tick was read and the rebuilt entries start ticked.
    // "A\0B" shows it: the sample stores 0 for it, and 1 is expected here.
    firstTwo.genres = {{"Rock", 1, 1}, {"Jazz", 1, 1}};
    firstTwo.artists = {{"Ann", 1, 1}, {std::string("A\0B", 3), 1, 1}};
    ExpectSameImage(loaded, firstTwo);
}

// A genre or artist read before the damage keeps its tick; the aggregate
// and its members are gone until the genres are folded again.
TEST(ImageFile, ADamagedImageCountsTheGenresAndArtistsOfItsTunesAgain) {
    LibraryImage image = SampleImage();
    // Entries counted anew start ticked, so only an unticked genre can show that a stored tick was
    // kept.
    image.genres.front().ticked = 0;  // Rock
    ScratchDir dir;
    ASSERT_TRUE(SaveLibraryImage(image, dir.Path()));
    const std::string whole = ReadFileBytes(dir.File("Corvinel.dat"));
    // Into the last artist: the aggregate's members and "A\0B" are not read.
    WriteFileBytes(dir.File("Corvinel.dat"), whole.substr(0, whole.size() - 40));
    PromptRecorder boxes;
    LibraryImage loaded;
    EXPECT_FALSE(LoadLibraryImage(loaded, boxes.Prompts(), dir.Path()));
    ASSERT_EQ(loaded.tunes.size(), 4u);
    // "Rock" keeps its stored 0. "Jazz" was only a member of the aggregate, so it returns as a
    // genre of its own with a fresh tick, and the aggregate and the empty name are gone, as no
    // tune carries them.
    ExpectSameEntries(loaded.genres, {{"Rock", 2, 0}, {"Jazz", 1, 1}}, "genres");
    // The entry of "A\0B" was cut, so its stored 0 is lost and it comes back ticked.
    ExpectSameEntries(loaded.artists, {{"Ann", 1, 1}, {std::string("A\0B", 3), 1, 1}}, "artists");
    EXPECT_TRUE(loaded.aggregateMembers.empty());
}

// Older tune record: path, size, [selected], [type], tags.
void OlderTune(Bytes& b, bool selected, bool type, const std::string& path, std::uint32_t size,
               std::uint32_t selectedValue, std::int32_t typeValue,
               const std::vector<std::pair<std::uint32_t, std::string>>& tags) {
    // The two flags decide whether a field is in the record at all; when one is false, its value
    // argument is ignored. These records have no duration.
    b.Text(path).U32(size);
    if (selected) b.U32(selectedValue);
    if (type) b.U32(static_cast<std::uint32_t>(typeValue));
    b.U32(static_cast<std::uint32_t>(tags.size()));
    // The tags come as a list of pairs, not a TagMap, so a case can repeat a key and choose the
    // order.
    for (const auto& [key, value] : tags) b.U32(key).Text(value);
}

// A file without a header has neither field. One with a header has the selection, and it has the
// type too in the cases where both versions are at least 1.
TEST(ImageFile, OlderFormatsMigrate) {
    struct Case {
        const char* name;
        bool header;
        std::uint32_t version1, version2;
        bool hasSelected, hasType;
    } cases[] = {
        {"no header", false, 0, 0, false, false},
        {"header, versions 1 and 0", true, 1, 0, true, false},
        {"header, versions 0 and 1", true, 0, 1, true, false},
        {"header, versions 1 and 1", true, 1, 1, true, true},
        {"header, versions 2 and 7", true, 2, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.header ? OlderHeader(c.version1, c.version2) : Bytes();
        // The record holds two genres and a comment: the first genre must win and the comment must
        // be dropped.
        OlderTune(file, c.hasSelected, c.hasType, "C:\\x.mp3", 100, 0, kAudioMp3,
                  {{kTagGenre, "Rock"}, {kTagComment, "dropped"}, {kTagTitle, "X"}, {kTagGenre, "second"}});
        OlderTune(file, c.hasSelected, c.hasType, "C:\\y.wma", 200, 1, kAudioWma, {{kTagComment, "c"}});
        OlderTune(file, c.hasSelected, c.hasType, "C:\\z.ogg", 300, 1, kAudioOgg, {});
        // A last record whose tag runs past the end ends the reading silently.
        OlderTune(file, c.hasSelected, c.hasType, "C:\\cut.mp3", 400, 0, kAudioMp3, {{kTagTitle, "long"}});
        // Two of the four bytes of "long" are gone, so this record must not appear among the
        // expected tunes.
        file.s.resize(file.s.size() - 2);

        ScratchDir dir;
        WriteFileBytes(dir.File("Corvinel.dat"), file.s);
        PromptRecorder boxes;
        LibraryImage loaded;
        LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());

        LibraryImage expected;
        expected.tunes.push_back(Tune("C:\\x.mp3", 100, 0, c.hasType ? kAudioMp3 : 0, 0,
                                      {{kTagGenre, "Rock"}, {kTagTitle, "X"}}));
        // The file states 1 for this tune where the field exists, so hasSelected serves as the
        // expected value: 1 when stored, 0 when the format has no such field. Duration is 0, as it
        // is not in the file.
        expected.tunes.push_back(Tune("C:\\y.wma", 200, c.hasSelected, c.hasType ? kAudioWma : 0, 0, {}));
        expected.tunes.push_back(Tune("C:\\z.ogg", 300, c.hasSelected, c.hasType ? kAudioOgg : 0, 0, {}));
        ExpectSameImage(loaded, expected);  // selected tunes join manualSelections in tune order
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

TEST(ImageFile, SmallOlderFileWithoutHeaderStillMigrates) {
    Bytes file;
    OlderTune(file, false, false, "C:\\only.mp3", 5, 0, 0, {{kTagTitle, "One"}});
    // At 34 bytes the file is smaller than the current header. A cut file with the current magic
    // is reported as damaged at such a size, so size alone must not decide.
    ASSERT_LT(file.s.size(), 256u);
    ScratchDir dir;
    WriteFileBytes(dir.File("Corvinel.dat"), file.s);
    PromptRecorder boxes;
    LibraryImage loaded;
    LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
    ASSERT_EQ(loaded.tunes.size(), 1u);
    EXPECT_EQ(loaded.tunes.front().path, "C:\\only.mp3");
    EXPECT_EQ(*loaded.tunes.front().Title(), "One");
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ImageFile, CompanionFilesFillGenresAndArtists) {
    Bytes genres = OlderHeader(1, 1);
    // The genres file has a header and the artists file has none, so both forms of a companion
    // file are read.
    genres.Index("Rock", 5, 1).Index("", 0, 0).Index("Jazz", 2, -1);
    Bytes artists;  // no header
    artists.Index("Ann", 3, 1).Index("Bo", 1, 0);
    // Copied first, so `artists` stays complete while the broken entry is added to the copy that
    // is written.
    Bytes cutArtists = artists;
    cutArtists.Text("Cut").U32(1);  // ticked missing: dropped silently

    Bytes olderImage;
    OlderTune(olderImage, false, false, "C:\\a.mp3", 1, 0, 0, {});
    LibraryImage currentImage;
    currentImage.tunes.push_back(Tune("C:\\new.mp3", 2, 0, 1, 3, {}));

    // The counts are taken over as stored, although the only tune of the older image has no tags
    // to support them. Unlike after damage, nothing is counted again.
    IndexList expectedGenres = {{"Rock", 5, 1}, {"", 0, 0}, {"Jazz", 2, -1}};
    IndexList expectedArtists = {{"Ann", 3, 1}, {"Bo", 1, 0}};

    // Variant 0 has no image file, 1 has an older one and 2 has one in the current format.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        ScratchDir dir;
        if (variant == 1) WriteFileBytes(dir.File("Corvinel.dat"), olderImage.s);
        if (variant == 2) {
            ASSERT_TRUE(SaveLibraryImage(currentImage, dir.Path()));
        }
        WriteFileBytes(dir.File("Genre.dat"), genres.s);
        WriteFileBytes(dir.File("Artist.dat"), cutArtists.s);
        PromptRecorder boxes;
        LibraryImage loaded;
        LoadLibraryImage(loaded, boxes.Prompts(), dir.Path());
        // Even the cut last artist causes no message: these older files end wherever their entries
        // stop.
        EXPECT_TRUE(boxes.Seen().empty());
        if (variant == 2) {  // a current-format image ignores the older files
            ExpectSameImage(loaded, currentImage);
            continue;
        }
        EXPECT_EQ(loaded.tunes.size(), variant == 1 ? 1u : 0u);
        ExpectSameEntries(loaded.genres, expectedGenres, "genres");
        ExpectSameEntries(loaded.artists, expectedArtists, "artists");
        EXPECT_TRUE(loaded.aggregateMembers.empty());
    }
    // The older files are read, never written or removed.
    ScratchDir dir;
    WriteFileBytes(dir.File("Genre.dat"), genres.s);
    LibraryImage loaded;
    // Nothing is damaged here, so this load has no message to show and gets no prompts.
    LoadLibraryImage(loaded, {}, dir.Path());
    ASSERT_TRUE(SaveLibraryImage(loaded, dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir.File("Genre.dat")), genres.s);
}

TEST(ImageFile, FailedSaveKeepsThePreviousImage) {
    ScratchDir dir;
    LibraryImage previous = SampleImage();
    ASSERT_TRUE(SaveLibraryImage(previous, dir.Path()));
    std::string before = ReadFileBytes(dir.File("Corvinel.dat"));

    // The temporary file cannot be created: a folder stands in its way.
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("Corvinel.dat.new")));
    // An empty image would come to 256 bytes, so any overwriting would show in the comparison
    // below.
    EXPECT_FALSE(SaveLibraryImage(LibraryImage{}, dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), before);

    // Nor is anything written into a folder that does not exist.
    EXPECT_FALSE(SaveLibraryImage(previous, dir.File("absent")));
}

TEST(ImageFile, ExitSaveReportsAFailureAndKeepsThePreviousFile) {
    ScratchDir dir;
    ASSERT_TRUE(SaveLibraryImage(SampleImage(), dir.Path()));
    const std::string before = ReadFileBytes(dir.File("Corvinel.dat"));
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("Corvinel.dat.new")));
    PromptRecorder boxes;
    // `true` says that the image was loaded in full at start, so there is no damaged file to set
    // aside and only the save itself can fail.
    EXPECT_FALSE(SaveLibraryImageAtExit(LibraryImage{}, true, boxes.Prompts(), dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), before);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    // Where, and that nothing was saved, with the system's reason.
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
    // Only the start is compared, because the reason after the blank line is the system's own
    // text.
    EXPECT_EQ(boxes.Seen()[0].text.rfind("The library image was not saved: '" + dir.File("Corvinel.dat") +
                                             "' could not be written.\n\n",
                                         0),
              0u)
        << boxes.Seen()[0].text;
    // Longer than the same text with an empty reason, so some reason must have followed.
    EXPECT_GT(boxes.Seen()[0].text.size(), FormatText(kImageNotSavedText, dir.File("Corvinel.dat").c_str(), "").size());
}

// An image file that exists but cannot be opened (a folder by that name,
// which neither system opens as a file) or is cut short: the error box, and
// at exit the file is kept aside as "Corvinel.dat.bad" before the save.
TEST(ImageFile, AFileThatDidNotLoadInFullIsKeptBeforeTheSave) {
    const std::string whole = [] {
        ScratchDir dir;
        SaveLibraryImage(SampleImage(), dir.Path());
        return ReadFileBytes(dir.File("Corvinel.dat"));
    }();
    for (bool unopenable : {true, false}) {
        SCOPED_TRACE(unopenable ? "cannot be opened" : "cut short");
        ScratchDir dir;
        if (unopenable) {
            ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("Corvinel.dat")));
            // The file inside the folder makes it possible to check later that the folder was
            // moved aside with its contents.
            WriteFileBytes(dir.File("Corvinel.dat") + "\\inside", whole);
        } else {
            // Ten bytes less ends the file inside the last entry, the 15 bytes of "Ska", so all
            // four tunes are read and the file still counts as damaged.
            WriteFileBytes(dir.File("Corvinel.dat"), whole.substr(0, whole.size() - 10));
            WriteFileBytes(dir.File("Corvinel.dat.bad"), "an older damaged file, replaced");
        }
        PromptRecorder boxes;
        LibraryImage loaded;
        EXPECT_FALSE(LoadLibraryImage(loaded, boxes.Prompts(), dir.Path()));
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        // The two failures differ only in the reason: opening a folder as a file is refused, while
        // the cut file runs out of bytes.
        EXPECT_EQ(boxes.Seen()[0].text,
                  DamagedText(dir, SystemReasonText(unopenable ? platform::kErrorAccessDenied
                                                               : platform::kErrorHandleEof)));

        // `false` reports the incomplete load, which makes the save move the old file to
        // "Corvinel.dat.bad" first. That succeeds quietly, so the box from the load stays the only
        // one.
        EXPECT_TRUE(SaveLibraryImageAtExit(loaded, false, boxes.Prompts(), dir.Path()));
        EXPECT_EQ(boxes.Seen().size(), 1u);
        if (unopenable)
            EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat.bad") + "\\inside"), whole);
        else
            EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat.bad")), whole.substr(0, whole.size() - 10));
        LibraryImage again;
        // The new file loads in full, with as many tunes as were rescued: four from the cut file,
        // none from the folder.
        EXPECT_TRUE(LoadLibraryImage(again, {}, dir.Path()));
        EXPECT_EQ(again.tunes.size(), loaded.tunes.size());
    }

    // No file, or one read whole: nothing to keep.
    ScratchDir dir;
    LibraryImage none;
    // A missing file counts as loaded in full, so a first start does not lead to an attempt to set
    // something aside.
    EXPECT_TRUE(LoadLibraryImage(none, {}, dir.Path()));
    ASSERT_TRUE(SaveLibraryImage(SampleImage(), dir.Path()));
    LibraryImage complete;
    EXPECT_TRUE(LoadLibraryImage(complete, {}, dir.Path()));
}

TEST(ImageFile, AFileThatCannotBeKeptIsNotSavedOver) {
    ScratchDir dir;
    WriteFileBytes(dir.File("Corvinel.dat"), "damaged");
    // A folder with something in it cannot be replaced by the file.
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("Corvinel.dat.bad")));
    WriteFileBytes(dir.File("Corvinel.dat.bad") + "\\x", "x");
    PromptRecorder boxes;
    // The save gives up before writing anything, since the damaged file would otherwise be
    // replaced without a copy.
    EXPECT_FALSE(SaveLibraryImageAtExit(SampleImage(), false, boxes.Prompts(), dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), "damaged");
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
    EXPECT_EQ(boxes.Seen()[0].text, FormatText(kImageNotKeptText, dir.File("Corvinel.dat").c_str()));
}

// Files that are no image at all: zeros, a flipped bit in the magic, noise.
// None of them may load as tunes; each is reported at start and kept whole
// as "Corvinel.dat.bad" before the save replaces it.
TEST(ImageFile, ZerosAFlippedMagicAndNoiseAreKeptAsDamaged) {
    const std::string whole = [] {
        ScratchDir dir;
        SaveLibraryImage(SampleImage(), dir.Path());
        return ReadFileBytes(dir.File("Corvinel.dat"));
    }();
    std::string flipped = whole;
    // One changed bit in the first byte, 9C to 9D, leaves everything after the magic intact. The
    // reader must not go on to take the file for an older one without a header.
    flipped[0] ^= 0x01;
    std::string noise(5000, '\0');
    std::uint32_t seed = 12345;
    // The fixed seed gives the same noise in every run, so a failure can be repeated. The top byte
    // is used because the low bits of such a generator repeat after few steps.
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    // The real header promises four tunes. The shortest tune record is six numbers, 24 bytes, so
    // the zeros form three complete records with empty paths, and none of them may be kept.
    std::string zerosAfterMagic = whole.substr(0, 256) + std::string(24 * 3, '\0');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zeros", std::string(188280, '\0')},
        {"zeros, shorter than the header", std::string(100, '\0')},
        {"magic with one bit flipped", flipped},
        {"noise", noise},
        {"the magic, then records of zeros", zerosAfterMagic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteFileBytes(dir.File("Corvinel.dat"), c.bytes);
        PromptRecorder boxes;
        LibraryImage loaded;
        EXPECT_FALSE(LoadLibraryImage(loaded, boxes.Prompts(), dir.Path()));
        EXPECT_TRUE(loaded.tunes.empty());
        EXPECT_TRUE(loaded.genres.empty());
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        // The reason is the program's own and not the system's end-of-file text, which is kept for
        // images that were cut short.
        EXPECT_EQ(boxes.Seen()[0].text, DamagedText(dir, kImageDamagedReason));

        EXPECT_TRUE(SaveLibraryImageAtExit(SampleImage(), false, boxes.Prompts(), dir.Path()));
        EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat.bad")), c.bytes);
        // `whole` was saved from the same sample in another folder, so the bytes must match
        // exactly.
        EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), whole);
    }
}

}  // namespace
