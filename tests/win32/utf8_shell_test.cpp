// The real windows in the UTF-8 code page (run by corvinel_utf8_tests): an
// image of an earlier version is converted at start and saved with its code
// page, and an update of fifteen names in six scripts, read by the real
// readers from tags in Latin-1, UTF-16 and UTF-8, lists every tune by name.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>

#include "library/image_file.h"
#include "platform/code_page.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "ui/win32/list_views.h"
#include "utf8_code_page.h"

namespace testing_support {
namespace {

// Runs the real main window under code page 65001 and follows names and tags beyond ASCII from
// their files to the lists. One test saves an image file in code page 1252 before the window
// exists, so the start has to convert it; the others begin with no tunes and fill the library
// through the update job or a drop message. Each test then compares both the image held in the
// state and the cells of the list view. SetUp lets a test body run only in the UTF-8 program.
class Utf8CodePageShell : public ShellTest {
protected:
    void SetUp() override {
        if (InLegacyTestProgram()) GTEST_SKIP() << "run by corvinel_utf8_tests.exe";
        ASSERT_EQ(GetACP(), 65001u);
    }
};

std::string ImageFile() {
    return platform::ExecutableDirectory() + "\\Corvinel.dat";
}

// The image file as an earlier version left it: texts in code page 1252,
// the tune ticked, its artist ticked off; no ImageCodePage is stored.
void WriteEarlierImage(LibraryImage&) {
    // Filled apart from the shell's own image, which stays untouched: the texts have to reach the
    // shell through the file for the conversion at loading to happen.
    LibraryImage earlier;
    TuneRecord tune;
    tune.path = "C:\\Musik\\Caf\xE9\\Bj\xF6rk.mp3";
    tune.size = 1;
    tune.type = kAudioMp3;
    tune.selected = 1;
    // The genre's literal is cut in two because a hex escape takes in every hex digit after it:
    // "\xE7aise" would read E7A as one character. "\xF3g" and "\xF6r" end by themselves.
    tune.tags = {{kTagTitle, "J\xF3ga"},
                 {kTagArtist, "Bj\xF6rk"},
                 {kTagGenre,
                  "Chanson fran\xE7"
                  "aise"}};
    AppendTune(earlier, tune);
    earlier.genres = {
        {"Chanson fran\xE7"
         "aise",
         1, 1}};
    // The last 0 is the tick, against 1 for the genre above; an unticked row shows that loading
    // keeps the stored state.
    earlier.artists = {{"Bj\xF6rk", 1, 0}};
    ASSERT_TRUE(SaveLibraryImage(earlier));
}

TEST_F(Utf8CodePageShell, AnEarlierImageIsConvertedAtStartAndSavedWithItsCodePage) {
    CreateShellWith(WriteEarlierImage);
    ASSERT_EQ(state->image.tunes.size(), 1u);
    // One byte has become two: E9 in code page 1252 is U+00E9, which UTF-8 writes as C3 A9, and F6
    // becomes C3 B6.
    EXPECT_EQ(state->image.tunes.front().path, "C:\\Musik\\Caf\xC3\xA9\\Bj\xC3\xB6rk.mp3");
    EXPECT_EQ(CellText(TunesList(*state), 0, 1), "J\xC3\xB3ga");
    EXPECT_TRUE(RowBoxTicked(TunesList(*state), 0));
    EXPECT_EQ(CellText(GenresList(*state), 0, 1),
              "Chanson fran\xC3\xA7"
              "aise");
    EXPECT_EQ(CellText(ArtistsList(*state), 0, 1), "Bj\xC3\xB6rk");
    EXPECT_FALSE(RowBoxTicked(ArtistsList(*state), 0));

    // Leaving through the menu is what writes the image and the settings checked below.
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    platform::RegType type{};
    std::vector<std::uint8_t> value;
    ASSERT_TRUE(platform::RegistryRead(kSettingsKey, "ImageCodePage", &type, &value));
    EXPECT_EQ(type, platform::RegType::Dword);
    // 65001 is 0xFDE9, and a DWORD is stored with its low byte first.
    EXPECT_EQ(value, (std::vector<std::uint8_t>{0xE9, 0xFD, 0, 0}));  // 65001
    LibraryImage saved;
    ASSERT_TRUE(LoadLibraryImage(saved, {}));
    ASSERT_EQ(saved.tunes.size(), 1u);
    EXPECT_EQ(saved.tunes.front().path, "C:\\Musik\\Caf\xC3\xA9\\Bj\xC3\xB6rk.mp3");
    // The image lies beside the executable, where the next test's shell would find it.
    platform::DeleteFileAt(ImageFile());
}

TEST_F(Utf8CodePageShell, FifteenNamesAreReadByTheRealReadersAndListed) {
    CreateShell({});
    state->settings.LogLibrary = 0;
    ScratchDir music;
    const ScriptNames names = FifteenNames();
    for (const std::string& folder : names.folders) ASSERT_TRUE(platform::CreateDirectoryAt(music.File(folder)));
    // Each file of the real taggers' under one of the names, its tags in
    // another script: {source, title, artist}.
    struct Tagged {
        const char* source;
        const char* title;
        const char* artist;
    };
    const Tagged v1{"v1.mp3", "Björk", "Sigur Rós"}, latin1{"latin1.mp3", "Björk Guðmundsdóttir", "Sigur Rós"},
        utf16{"utf16.mp3", "光 Мумий Тролль", "宇多田ヒカル"}, ogg{"utf8.ogg", "Łódź 🎵", "Zażółć"},
        flac{"utf8.flac", "Ελληνικά", "Dvořák"}, m4a{"utf8.m4a", "Gęślą jaźń", "Žluťoučký kůň"};
    // Paired by index with names.files, so it needs at least as many entries as there are file
    // names.
    const Tagged sources[] = {utf16, utf16, latin1, v1, ogg, ogg, flac, m4a, latin1, v1};
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < names.files.size(); ++i) {
        const std::string data = ReadFileBytes(TestDataDir() + "\\scripts\\" + sources[i].source);
        ASSERT_FALSE(data.empty()) << sources[i].source;
        WriteFileBytes(music.File(names.files[i]), data);
        expected.push_back(std::string(sources[i].title) + " / " + sources[i].artist);
    }
    SetItemText(IDC_MUSIC_DIRECTORY, music.Path());
    Click(IDC_UPDATE_LIBRARY);
    // The window's thread has to keep handling messages while the job runs. The unsigned
    // difference of tick counts stays right when the counter wraps; the limit is two minutes.
    for (DWORD start = GetTickCount(); !JobEnded(state->updateJob.get()) && GetTickCount() - start < 120000;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    ASSERT_TRUE(JobEnded(state->updateJob.get()));
    Pump();

    std::vector<std::string> paths;
    for (const TuneRecord& tune : state->image.tunes) paths.push_back(tune.path);
    std::vector<std::string> wanted;
    for (const std::string& file : names.files) wanted.push_back(music.File(file));
    // Both sides are sorted, so the order in which files are found or listed does not matter.
    std::sort(paths.begin(), paths.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(paths, wanted);
    std::vector<std::string> listed;
    const std::vector<std::string> titles = Column(TunesList(*state), 1), artists = Column(TunesList(*state), 2);
    for (std::size_t row = 0; row < titles.size(); ++row) listed.push_back(titles[row] + " / " + artists[row]);
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// A drop as the shell makes it, in wide characters.
HDROP WideDrop(const std::wstring& path) {
    // Two extra characters: one ends the path, the other the list of paths. Ten characters take 20
    // + 12 * 2 = 44 bytes.
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    // GHND fills the block with zeros, which supplies both terminators, as the copy below writes
    // none.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(path.begin(), path.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    // Not freed here: the receiver of WM_DROPFILES releases the block with DragFinish.
    return static_cast<HDROP>(memory);
}

TEST_F(Utf8CodePageShell, ADroppedFileNamedInAnotherScriptJoinsTheLibrary) {
    CreateShell({});
    ScratchDir music;
    const std::string name = "\xE9\x9B\xA8 \xF0\x9F\x8E\xB5.mp3";  // 雨 🎵
    WriteFileBytes(music.File(name), ReadFileBytes(TestDataDir() + "\\scripts\\utf16.mp3"));
    std::wstring wide(MAX_PATH, L'\0');
    const std::string path = music.File(name);
    // With an explicit length the count returned leaves out a terminator, so the string shrinks to
    // the path alone. The note takes two wide characters, a surrogate pair.
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), MAX_PATH));
    SendMessageA(state->mainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(WideDrop(wide)), 0);
    Pump();
    ASSERT_EQ(state->image.tunes.size(), 1u);
    EXPECT_EQ(state->image.tunes.front().path, path);
    EXPECT_EQ(CellText(TunesList(*state), 0, 1), "光 Мумий Тролль");
}

}  // namespace
}  // namespace testing_support
