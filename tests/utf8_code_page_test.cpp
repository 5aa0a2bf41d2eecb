// The UTF-8 code page: tag texts of every encoding come into it, an image
// written in code page 1252 is converted at load and updated without reading
// a file again, playlists of names outside ASCII carry a byte-order mark,
// and fifteen names in six scripts are walked, read, written and copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "audio_fixture.h"
#include "base/ansi_text.h"
#include "crafted_tunes.h"
#include "library/image_code_page.h"
#include "library/image_file.h"
#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "readers/flac_reader.h"
#include "readers/id3v1_tag.h"
#include "readers/id3v2_tag.h"
#include "readers/vorbis_comment.h"
#include "settings/settings.h"
#include "test_support.h"
#include "update_harness.h"
#include "utf8_code_page.h"

namespace {

using testing_support::CraftedTune;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;

// Each char becomes its unsigned byte, so "\xFF" gives 255 even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// UTF-16 units as ID3v2 encoding 1 has them: a little-endian mark, then the units.
std::string Utf16Body(const std::u16string& units) {
    std::string body = "\x01\xFF\xFE";
    // Low byte first, to match the mark: U+5149 is written as 49 51. No terminator is added, and a
    // character beyond 16 bits arrives here as two units.
    for (char16_t u : units) body += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return body;
}

TEST_F(Utf8CodePage, TagTextsOfEveryEncodingComeIntoIt) {
    const std::string bjork = "Bj\xC3\xB6rk";                 // Björk
    const std::string light = "\xE5\x85\x89";                 // 光
    const std::string note = "\xF0\x9F\x8E\xB5";              // 🎵, beyond 16 bits
    // The d is spelled \x64 because a plain d after \xB3 would be read as another hex digit of
    // that escape.
    const std::string lodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // Łódź
    const ReaderOptions literal{false}, modern{true};
    const struct {
        const char* what;
        std::string body;
        ReaderOptions options;
        std::uint8_t major;
        std::string text;
    } frames[] = {
        {"one byte (encoding 0), as the legacy code page shows it", std::string(1, '\0') + "Bj\xF6rk \x80", literal, 3,
         bjork + " \xE2\x82\xAC"},
        {"UTF-16, units up to 0xFF and above", Utf16Body(u"Bj\u00F6rk \u5149"), literal, 3, bjork + " " + light},
        {"UTF-16, a character beyond 16 bits", Utf16Body(u"\U0001F3B5"), literal, 3, note},
        // The system's own conversion to UTF-8 gives U+FFFD for these.
        {"UTF-16, surrogates not in pairs", Utf16Body(u"a\xD800"
                                                      u"b\xDC00\xDC00"),
         literal, 3, "a?b??"},
        {"UTF-16, surrogates not in pairs, current forms", Utf16Body(u"\xDBFF"
                                                                     u"c"),
         modern, 3, "?c"},
        {"UTF-8 (encoding 3)", "\x03" + lodz + " " + note, modern, 4, lodz + " " + note},
        {"UTF-8 cut short",
         "\x03"
         "a\xC5",
         modern, 4, "a?"},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        const std::vector<std::uint8_t> body = Bytes(f.body);
        EXPECT_EQ(DecodeId3v2Text(body, f.options, f.major), f.text);
    }

    // The rest of the tag stays zero, so the title, which starts at byte 3 after "TAG", is
    // "Bj\xF6rk" followed by zero padding. Byte 127 is the genre index.
    std::array<std::uint8_t, kId3v1Size> v1{};
    const std::string v1Text = "TAGBj\xF6rk";
    std::copy(v1Text.begin(), v1Text.end(), v1.begin());
    v1[127] = 17;
    TuneRecord tune;
    ReadId3v1Tag(v1, tune);
    EXPECT_EQ(tune.Title(), bjork);
    // The FLAC reader's ID3v1 fallback, for a comment block without a title, alike.
    const std::string commentBlock = audio_fixture::CommentList("v", {"ARTIST=A"});
    // 0x84 marks a comment block (type 4) that is also the last metadata block. Its length takes
    // three bytes, high byte first; the literal supplies two zeros and the cast the third, so the
    // comment list must stay below 256 bytes. The 64 filler bytes stand where audio would be, and
    // the ID3v1 tag has to come at the very end. The explicit 7 keeps the zeros inside the
    // literal.
    const std::string flac = std::string("fLaC\x84\0\0", 7) + static_cast<char>(commentBlock.size()) + commentBlock +
                             std::string(64, 'x') + std::string(v1.begin(), v1.end());
    const std::vector<std::uint8_t> flacBytes = Bytes(flac);
    EXPECT_EQ(TrimField(flac::CommentValue(FileBytes(flacBytes), kCommentTitle).value_or("")), bjork);

    // A Vorbis comment's UTF-8 stands, well-formed, by the literal rules too.
    for (const auto& [value, expected] : {std::pair<std::string, std::string>{lodz, lodz}, {"x\xC3", "x?"}}) {
        // An empty vendor string (length 0) and a count of one comment, both four bytes, low byte
        // first.
        std::string list = std::string("\0\0\0\0\x01\0\0\0", 8);
        const std::string comment = "ARTIST=" + value;
        // The length is four bytes, low byte first, and just the lowest is filled: "ARTIST=" plus
        // the seven bytes of the first value gives 14.
        list += {static_cast<char>(comment.size()), 0, 0, 0};
        list += comment;
        EXPECT_EQ(ReaderCommentValue(Bytes(list), kCommentArtist, false), expected);
    }
    EXPECT_EQ(Utf8ToAnsi(note + "\xFF"), note + "?");
}

TEST_F(Utf8CodePage, AnImageWrittenInCodePage1252IsConvertedAndUpdatedWithoutReading) {
    UpdateHarness h;
    h.settings.MaintainSelections = 1;
    ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File("Caf\xC3\xA9")));
    const std::vector<std::string> paths = {h.music.File("Caf\xC3\xA9\\Bj\xC3\xB6rk.mp3"),
                                            h.music.File("\xC3\x86r\xC3\xB8.mp3"), h.music.File("plain.mp3")};
    WriteFileBytes(paths[0], CraftedTune("Chanson fran\xC3\xA7"
                                         "aise",
                                         "Bj\xC3\xB6rk"));
    WriteFileBytes(paths[1], CraftedTune("Pop", "\xC3\x86r\xC3\xB8"));
    WriteFileBytes(paths[2], CraftedTune("Pop", "Plain"));
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    // Kept as the reference: after the way through code page 1252 and back, both lists must read
    // the same, counts included.
    const std::vector<std::string> genres = h.GenreNames(), artists = h.ArtistNames();

    // The same image as an earlier version kept it: every text in 1252, a
    // tune and a genre ticked off, and no ImageCodePage beside it.
    LibraryImage earlier;
    // Tune by tune, so that earlier has records of its own and the selection below is made on one
    // of them, not on a record of h.image.
    for (const TuneRecord& tune : h.image.tunes) AppendTune(earlier, tune);
    earlier.genres = h.image.genres;
    earlier.artists = h.image.artists;
    // Converts backwards to make the old form: C3 A9 becomes the single byte E9, which is why the
    // path is looked up below with E9 and F6.
    ConvertImageTexts(earlier, platform::kCodePageUtf8, platform::kCodePageWestern);
    auto bjork = std::find_if(earlier.tunes.begin(), earlier.tunes.end(),
                              [&](const TuneRecord& t) { return t.path == h.music.File("Caf\xE9\\Bj\xF6rk.mp3"); });
    ASSERT_NE(bjork, earlier.tunes.end());
    SetTuneSelected(earlier, *bjork, true);
    earlier.genres.front().ticked = 0;
    ScratchDir imageDir;
    ASSERT_TRUE(SaveLibraryImage(earlier, imageDir.Path()));

    LibraryImage loaded;
    ASSERT_TRUE(LoadLibraryImage(loaded, {}, imageDir.Path()));
    // A code page of 0 has to be taken as 1252 here. Were the texts left as they are, the bytes
    // E7, F6 and the like would remain and the genre and artist lists would differ from those of
    // the first run.
    ConvertImageTexts(loaded, ImageFileCodePage(0), platform::AnsiCodePage());
    h.image = std::move(loaded);
    EXPECT_EQ(h.GenreNames(), genres);
    EXPECT_EQ(h.ArtistNames(), artists);

    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    // Run sets the counter back to 0, so this counts the second run alone. A path converted
    // wrongly would not match its file, which would then be read as a new one.
    EXPECT_EQ(h.recogniserCalls, 0);  // every tune found under its converted path
    for (const std::string& path : paths)
        EXPECT_NE(h.Log().find("'" + path + "' found in current image\n"), std::string::npos) << path;
    // The manual selection and the cleared tick were set on the 1252 image, so they must have come
    // through saving, loading, conversion and the update.
    ASSERT_EQ(h.image.manualSelections.size(), 1u);
    EXPECT_EQ(h.image.manualSelections.front()->path, paths[0]);
    EXPECT_EQ(h.image.genres.front().ticked, 0);
    EXPECT_EQ(h.GenreNames(), genres);
}

TEST_F(Utf8CodePage, FifteenNamesInSixScriptsAreWalkedReadWrittenAndCopied) {
    UpdateHarness h;
    const ScriptNames names = FifteenNames();
    const std::vector<std::string>& folders = names.folders;
    const std::vector<std::string>& files = names.files;
    // Folders come first, since seven of the files are written into them.
    for (const std::string& folder : folders) ASSERT_TRUE(platform::CreateDirectoryAt(h.music.File(folder))) << folder;
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        paths.push_back(h.music.File(file));
        // Every file holds a crafted tune, whatever its extension. The second text is the relative
        // path up to the first dot, folder included, so it differs from file to file.
        WriteFileBytes(paths.back(), CraftedTune("Rock", file.substr(0, file.find('.'))));
    }
    ASSERT_EQ(h.Run(), UpdateOutcome::Finished);
    std::vector<std::string> expected = paths;
    // The walk's order depends on how folders list their entries, so both sides are compared
    // sorted.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing_support::SortedPaths(h.image), expected);
    EXPECT_EQ(h.recogniserCalls, 10);  // each opened and read

    // Written with full paths, then copied beside a playlist.
    std::vector<const TuneRecord*> rows;
    SelectionList manual;
    // Both lists point into h.image.tunes, so the image must not change while they are used. They
    // follow its order, and the expected playlist below is built in that order too.
    for (TuneRecord& tune : h.image.tunes) {
        rows.push_back(&tune);
        manual.push_back(&tune);
    }
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "full paths");
        // A new folder for each pass, so the copying pass cannot find a playlist left by the
        // first.
        ScratchDir lists;
        Settings settings;
        settings.MusicDirectory = h.music.Path();
        settings.PlaylistDirectory = lists.Path();
        settings.MaxTunes = 10;
        settings.CopyTunes = copy ? 1 : 0;
        PromptRecorder boxes;
        ASSERT_EQ(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "\xE6\xAD\x8C.m3u", rows, manual, settings, {}),
                  0u);  // 歌
        EXPECT_TRUE(boxes.Seen().empty());
        std::string playlist = std::string(kUtf8ByteOrderMark) + "#EXTM3U\r\n";
        // Copies lie beside the playlist, so their lines carry the bare file name. This works
        // because the ten file names differ even without their folders.
        for (const TuneRecord& tune : h.image.tunes) playlist += (copy ? FileNameOf(tune.path) : tune.path) + "\r\n";
        EXPECT_EQ(ReadFileBytes(lists.File("\xE6\xAD\x8C.m3u")), playlist);
        if (!copy) continue;
        for (const TuneRecord& tune : h.image.tunes)
            EXPECT_EQ(ReadFileBytes(lists.File(FileNameOf(tune.path))), ReadFileBytes(tune.path)) << tune.path;
    }
}

// A directory setting is limited to 259 characters, not 259 bytes: a
// hundred Japanese characters (300 bytes) are read back whole.
TEST_F(Utf8CodePage, SettingTextsAreLimitedInCharacters) {
    std::string rain;
    for (int i = 0; i < 100; ++i) rain += "\xE9\x9B\xA8";  // 雨
    // The first is 103 characters in 303 bytes and would fail a limit counted in bytes. The second
    // is 3 + 257 + 1 = 261 characters, past the limit either way.
    const std::string kept = "C:\\" + rain, refused = "C:\\" + std::string(257, 'x') + "\xE9\x9B\xA8";
    for (const auto& [text, readBack] : {std::pair{kept, true}, std::pair{refused, false}}) {
        ASSERT_TRUE(platform::RegistryWrite(kSettingsKey, "MusicDirectory", platform::RegType::String, text.data(),
                                            static_cast<std::uint32_t>(text.size())));
        // A new object for each text, so a directory loaded in the first pass cannot pass for the
        // result of the second.
        Settings settings;
        LoadSettings(settings, "D:\\Default");
        // A text that is too long is not cut to fit: the default takes its place whole.
        EXPECT_EQ(settings.MusicDirectory, readBack ? text : std::string("D:\\Default")) << text.size();
    }
    // Removes what was written, so that tests run later do not load it.
    platform::RegistryDeleteTree(kSettingsKey);
}

}  // namespace
