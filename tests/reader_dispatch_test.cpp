// Choosing the reader by name and content: real encoder files copied into a
// scratch folder under chosen names, then offered to the dispatch.
#include "readers/reader_dispatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::TestDataDir;

enum class Entry { ByExtension, AnyKind };

struct Outcome {
    bool accepted = false;
    TuneRecord record;
};

std::string Data(const std::string& name) {
    std::string bytes = testing_support::ReadFileBytes(TestDataDir() + "\\" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// Writes `bytes` as `name` (which may name one subfolder, "Folder\file")
// inside `dir` and offers the file to the dispatch with `record`.
Outcome Dispatch(const ScratchDir& dir, const std::string& bytes, const std::string& name, Entry entry,
                 TuneRecord record = {}) {
    Outcome out;
    const std::string path = dir.File(name);
    const std::size_t slash = name.find('\\');
    if (slash != std::string::npos) platform::CreateDirectoryAt(dir.File(name.substr(0, slash)));
    testing_support::WriteFileBytes(path, bytes);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) {
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    record.path = path;
    record.size = static_cast<std::uint32_t>(bytes.size());
    out.accepted = entry == Entry::ByExtension ? ReadByExtension(file, record, {})
                                               : ReadAnyKind(file, record, {});
    platform::CloseFile(file);
    out.record = std::move(record);
    return out;
}

// An ID3v1 tail: with it the MP3 reader takes a file of any other kind too.
std::string Id3v1Tail() {
    std::string tag = "TAG" + std::string("Tail Title");
    tag.resize(127, '\0');
    return tag + '\x11';
}

TEST(ReaderDispatch, NameDecidesTheOrderAndContentDecidesTheKind) {
    ScratchDir dir;
    // The no-dot cases only mean something if the scratch folder has no dot.
    ASSERT_EQ(dir.Path().find('.'), std::string::npos) << dir.Path();

    const std::string mp3 = Data("mp3_id3v23.mp3"), mp2 = Data("mp3_layer2.mp2"), wma = Data("wma_mp4\\wmav2.wma"),
                      flac = Data("flac_tagged.flac"), ogg = Data("ogg_tagged.ogg"),
                      mp4 = Data("wma_mp4\\aac_mp42.mp4"), m4a = Data("wma_mp4\\aac.m4a"),
                      text = Data("not_audio.txt"), numbers = Data("mp3_not_audio.txt");
    // Files that two readers take; the type they get shows which reader was
    // asked first. The FLAC file's ID3v1 tail was written by id3v2.
    const std::string flacTail = Data("flac_id3v1.flac"), oggTail = ogg + Id3v1Tail(),
                      wmaTail = wma + Id3v1Tail(), m4aTail = m4a + Id3v1Tail();
    // An empty first Ogg page whose bytes also make an M4A file-type atom,
    // before a real Ogg Vorbis file: both the MP4 and the Ogg reader take it.
    const std::string oggM4a = std::string("OggSftypM4A ") + std::string(15, '\0') + ogg;

    const struct {
        const std::string& bytes;
        const char* name;
        Entry entry;
        AudioType type;  // kAudioUnknown: declined by all five
    } cases[] = {
        // Named by their kind, any case.
        {mp3, "a.mp3", Entry::ByExtension, kAudioMp3},
        {wma, "b.wma", Entry::ByExtension, kAudioWma},
        {flac, "c.flac", Entry::ByExtension, kAudioFlac},
        {ogg, "d.ogg", Entry::ByExtension, kAudioOgg},
        {mp4, "e.mp4", Entry::ByExtension, kAudioMp4},
        {m4a, "f.m4a", Entry::ByExtension, kAudioM4a},
        {flac, "G.FLAC", Entry::ByExtension, kAudioFlac},
        {m4a, "H.M4a", Entry::ByExtension, kAudioM4a},
        // Misnamed: the named reader declines, the fallback finds the kind.
        {flac, "x1.mp3", Entry::ByExtension, kAudioFlac},
        {ogg, "x2.wma", Entry::ByExtension, kAudioOgg},
        {m4a, "x3.ogg", Entry::ByExtension, kAudioM4a},
        {wma, "x4.flac", Entry::ByExtension, kAudioWma},
        {mp3, "x5.m4a", Entry::ByExtension, kAudioMp3},
        {ogg, "x6.mp4", Entry::ByExtension, kAudioOgg},
        {mp2, "x7.mp2", Entry::ByExtension, kAudioMp3},
        // Two readers would take it: the named one wins; else MP3 comes first.
        {flacTail, "t1.flac", Entry::ByExtension, kAudioFlac},
        {flacTail, "t2.mp3", Entry::ByExtension, kAudioMp3},
        {flacTail, "t3.wma", Entry::ByExtension, kAudioMp3},
        {flacTail, "t4.FLAC", Entry::ByExtension, kAudioFlac},
        {oggTail, "t5.ogg", Entry::ByExtension, kAudioOgg},
        {oggTail, "t6.mp4", Entry::ByExtension, kAudioMp3},
        {wmaTail, "t7.wma", Entry::ByExtension, kAudioWma},
        {wmaTail, "t8", Entry::ByExtension, kAudioMp3},
        {m4aTail, "t9.m4a", Entry::ByExtension, kAudioM4a},
        {m4aTail, "t10.ogg", Entry::ByExtension, kAudioMp3},
        {oggM4a, "t11.ogg", Entry::ByExtension, kAudioOgg},
        {oggM4a, "t12.flac", Entry::ByExtension, kAudioM4a},
        // Several kinds in the name: the fixed order, not their position, counts.
        {flacTail, "t13.flac.mp3", Entry::ByExtension, kAudioMp3},
        {flacTail, "t14.mp3.flac", Entry::ByExtension, kAudioMp3},
        {oggM4a, "t15.ogg.m4a", Entry::ByExtension, kAudioM4a},
        // The part from the first dot of the whole path, folders included.
        {flacTail, "My.Music\\t16.flac", Entry::ByExtension, kAudioFlac},
        {flacTail, "My.mp3s\\t17.flac", Entry::ByExtension, kAudioMp3},
        {flacTail, "Set.flac\\t18", Entry::ByExtension, kAudioFlac},
        {flacTail, "Set.flac\\t19.txt", Entry::ByExtension, kAudioFlac},
        // No dot anywhere: all five in the fixed order.
        {flacTail, "t20", Entry::ByExtension, kAudioMp3},
        {oggM4a, "t21", Entry::ByExtension, kAudioM4a},
        {flac, "nodot1", Entry::ByExtension, kAudioFlac},
        {mp4, "nodot2", Entry::ByExtension, kAudioMp4},
        // The name-blind entry ignores the extension.
        {flacTail, "any1.flac", Entry::AnyKind, kAudioMp3},
        {ogg, "any2.mp3", Entry::AnyKind, kAudioOgg},
        // Text is declined by all five, whatever it is called.
        {text, "text1.txt", Entry::ByExtension, kAudioUnknown},
        {text, "text2.flac", Entry::ByExtension, kAudioUnknown},
        {numbers, "text3.mp3", Entry::ByExtension, kAudioUnknown},
        {numbers, "text4", Entry::ByExtension, kAudioUnknown},
        {text, "text5.ogg", Entry::AnyKind, kAudioUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Dispatch(dir, c.bytes, c.name, c.entry);
        EXPECT_EQ(out.accepted, c.type != kAudioUnknown);
        EXPECT_EQ(out.record.type, c.type);
        if (out.accepted) {
            EXPECT_TRUE(out.record.Title().has_value());
            EXPECT_TRUE(out.record.Genre().has_value());
        } else {
            EXPECT_TRUE(out.record.tags.empty());
        }
    }
}

TEST(ReaderDispatch, TagsOfTheAcceptingReader) {
    // The record comes from the reader that took the file, not from a tail
    // that another kind's reader would also read.
    ScratchDir dir;
    const Outcome flac = Dispatch(dir, Data("flac_tagged.flac"), "Renamed.mp3", Entry::ByExtension);
    ASSERT_TRUE(flac.accepted);
    EXPECT_EQ(flac.record.Title(), "Alpha Song");
    EXPECT_EQ(flac.record.Genre(), "Jazz");
    EXPECT_GT(flac.record.duration, 0u);

    const Outcome wma = Dispatch(dir, Data("wma_mp4\\wmav2.wma"), "Renamed.ogg", Entry::ByExtension);
    ASSERT_TRUE(wma.accepted);
    EXPECT_EQ(wma.record.Title(), "Sine");
    EXPECT_EQ(wma.record.Artist(), "Tester");
}

TEST(ReaderDispatch, KeysLeftByADecliningReaderStay) {
    ScratchDir dir;
    // An ID3v2 tag in a file shorter than 128 bytes: the MP3 reader files the
    // title, then declines because the file cannot hold an ID3v1 tail.
    const std::string frame = std::string("TIT2") + std::string("\0\0\0\x05\0\0", 6) + std::string("\0Kept", 5);
    const std::string tag = std::string("ID3\x03\0\0\0\0\0", 9) + static_cast<char>(frame.size()) + frame;
    for (const char* name : {"short.mp3", "short"}) {
        SCOPED_TRACE(name);
        const Outcome out = Dispatch(dir, tag, name, Entry::ByExtension);
        EXPECT_FALSE(out.accepted);
        EXPECT_EQ(out.record.Title(), "Kept");
    }

    // The record goes unchanged from reader to reader: what is already filed
    // (here before the first reader) outlives the declines and the reader that
    // finally takes the file only adds what is missing.
    TuneRecord filled;
    FileTag(filled.tags, kTagTitle, "Earlier");
    const Outcome out = Dispatch(dir, Data("flac_tagged.flac"), "x.mp3.wma.ogg", Entry::ByExtension, filled);
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.record.type, kAudioFlac);
    EXPECT_EQ(out.record.Title(), "Earlier");
    EXPECT_EQ(out.record.Artist(), "Alpha");
}

}  // namespace
