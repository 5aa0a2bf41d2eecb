// Speed of the bulk list commands and of the update's end with 100,000
// tunes in 51 genres by 4,167 artists (about 24 tunes each), all ticked:
// unchecking every genre and checking them again (the reference), the same
// for every artist, unticking one artist with a click, and the work the
// window's thread does for a re-update of the unchanged collection once the
// worker has read it. Not part of the test run; start it with
//   cmake/wine-run $PWD/build/win32/wineprefix build/win32/corvinel_tests.exe
//     --gtest_also_run_disabled_tests --gtest_filter='*ListCommandsBenchmark*'
// The re-update walks a folder of 100,000 small files made on the first run
// under %TEMP%\corvinel-bench-100k; their records are in the image, so none
// is read.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "resource.h"
#include "shell/win32/ui_thread.h"
#include "shell_fixture.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

constexpr int kTunes = 100000;
constexpr int kGenres = 51;
constexpr int kArtists = 4167;
constexpr std::uint32_t kFileSize = 16;

std::string MusicFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string folder(temp);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder + "\\corvinel-bench-100k";
}

std::string GenreFolder(int genre) {
    return MusicFolder() + "\\g" + std::to_string(genre);
}
std::string TunePath(int i) {
    return GenreFolder(i % kGenres) + "\\t" + std::to_string(i) + ".mp3";
}

// The files of the collection, made once: only their paths and sizes matter.
void MakeMusicFolder() {
    const std::string done = MusicFolder() + "\\complete";
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    CreateDirectoryA(MusicFolder().c_str(), nullptr);
    for (int g = 0; g < kGenres; ++g) CreateDirectoryA(GenreFolder(g).c_str(), nullptr);
    const char bytes[kFileSize] = {};
    for (int i = 0; i <= kTunes; ++i) {
        HANDLE file = CreateFileA(i < kTunes ? TunePath(i).c_str() : done.c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes, kFileSize, &written, nullptr);
        CloseHandle(file);
    }
}

// The image an update of the folder leaves: every entry ticked.
void Collection(LibraryImage& image) {
    std::vector<std::uint32_t> genreCounts(kGenres), artistCounts(kArtists);
    for (int i = 0; i < kTunes; ++i) {
        TuneRecord t;
        t.path = TunePath(i);
        t.size = kFileSize;
        t.type = kAudioMp3;
        t.duration = 200;
        const int genre = i % kGenres, artist = (i * 7) % kArtists;
        FileTag(t.tags, kTagTitle, "Title " + std::to_string((i * 7919) % 1000003));
        FileTag(t.tags, kTagArtist, "Artist " + std::to_string(artist));
        FileTag(t.tags, kTagAlbum, "Album " + std::to_string(i / 12));
        FileTag(t.tags, kTagGenre, "Genre " + std::to_string(genre));
        ++genreCounts[genre];
        ++artistCounts[artist];
        image.tunes.push_back(std::move(t));
    }
    for (int g = 0; g < kGenres; ++g) image.genres.push_back({"Genre " + std::to_string(g), genreCounts[g], 1});
    for (int a = 0; a < kArtists; ++a) image.artists.push_back({"Artist " + std::to_string(a), artistCounts[a], 1});
    SortByCount(image.genres);
    SortByCount(image.artists);
}

double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The window's thread's share of a running update: the time spent on the
// work the worker sends it, from the merge's first status text on (the
// merge itself counted when the window's thread does it), and apart the
// first piece of work, which the update starts with.
struct WindowWork {
    bool merging = false;
    int pieces = 0;
    double start = 0;
    double end = 0;

    static LRESULT CALLBACK OnMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        auto& work = *reinterpret_cast<WindowWork*>(self);
        if (message != kRunOnUiThreadMessage) return DefSubclassProc(window, message, wParam, lParam);
        const bool before = work.merging;
        const double from = Now();
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        const double spent = Now() - from;
        if (work.pieces++ == 0) work.start = spent;
        if (before || work.merging) work.end += spent;
        return result;
    }
    static LRESULT CALLBACK OnStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self) {
        auto& work = *reinterpret_cast<WindowWork*>(self);
        if (message == SB_SETTEXTA && lParam) {
            const std::string text = reinterpret_cast<const char*>(lParam);
            if (text == "Preserving current selections" || text == "Loading tunes") work.merging = true;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }
};

class ListCommandsBenchmark : public ShellTest {
protected:
    // Runs `work`, then the messages it posted, then paints the panel.
    template <typename Work>
    double Time(Work work) {
        const double from = Now();
        work();
        Pump();
        RedrawWindow(state->panelWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return Now() - from;
    }
    double Command(int selectAll, int command) {
        ListCommand(*state, selectAll);
        return Time([&] { ListCommand(*state, command); });
    }
    // A re-update of the unchanged collection; the window's share of it.
    WindowWork Reupdate() {
        WindowWork work;
        SetWindowSubclass(state->mainWindow, WindowWork::OnMain, 7, reinterpret_cast<DWORD_PTR>(&work));
        SetWindowSubclass(state->statusBar.statusWindow, WindowWork::OnStatus, 7, reinterpret_cast<DWORD_PTR>(&work));
        SetItemText(IDC_MUSIC_DIRECTORY, MusicFolder());
        Click(IDC_UPDATE_LIBRARY);
        const DWORD begun = GetTickCount();
        while (state->workerThread.load() && GetTickCount() - begun < 600000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        Pump();
        RemoveWindowSubclass(state->statusBar.statusWindow, WindowWork::OnStatus, 7);
        RemoveWindowSubclass(state->mainWindow, WindowWork::OnMain, 7);
        return work;
    }
};

TEST_F(ListCommandsBenchmark, DISABLED_HundredThousandTunesIn51GenresBy4167Artists) {
    MakeMusicFolder();
    CreateShellWith(Collection);
    HWND tunes = TunesList(*state), artists = ArtistsList(*state);
    ASSERT_EQ(RowCount(tunes), kTunes);
    ASSERT_EQ(RowCount(artists), kArtists);
    const double idle = Time([] {});

    const double genresOff = Command(IDM_SELECT_ALL_GENRES, IDM_UNCHECK_GENRES);
    EXPECT_EQ(RowCount(tunes), 0);
    const double genresOn = Command(IDM_SELECT_ALL_GENRES, IDM_CHECK_GENRES);
    EXPECT_EQ(RowCount(tunes), kTunes);
    const double artistsOff = Command(IDM_SELECT_ALL_ARTISTS, IDM_UNCHECK_ARTISTS);
    EXPECT_EQ(RowCount(tunes), 0);
    const double artistsOn = Command(IDM_SELECT_ALL_ARTISTS, IDM_CHECK_ARTISTS);
    EXPECT_EQ(RowCount(tunes), kTunes);

    // One artist with a click: its rows leave the list.
    const int before = RowCount(tunes);
    SelectRows(artists, {});
    const double oneArtist = Time([&] { ClickBox(artists, 0); });
    const int artistRows = before - RowCount(tunes);

    state->settings.MaintainSelections = 1;
    state->settings.LogLibrary = 0;
    const WindowWork plain = Reupdate();
    EXPECT_EQ(RowCount(tunes), kTunes);
    state->settings.EnableAggregation = 1;
    state->settings.AggregateSize = 1960;  // 11 of the 51 genres fold
    const WindowWork folded = Reupdate();

    std::printf("list commands and the update's end, %d tunes in %d genres by %d artists:\n", kTunes, kGenres,
                kArtists);
    std::printf("  each figure includes the messages and a repaint of the panel: %.3f s alone\n", idle);
    std::printf("  uncheck / check all %d genres (reference)     %8.3f s %8.3f s\n", kGenres, genresOff, genresOn);
    std::printf("  uncheck / check all %d artists              %8.3f s %8.3f s\n", kArtists, artistsOff, artistsOn);
    std::printf("  artists against genres                        %8.1f x %8.1f x\n", artistsOff / genresOff,
                artistsOn / genresOn);
    std::printf("  untick one artist (%d rows)                   %8.3f s (%.3f s beyond the repaint alone)\n",
                artistRows, oneArtist, oneArtist - idle);
    std::printf("  re-update, window's work after the reading    %8.3f s (at its start %.3f s)\n", plain.end,
                plain.start);
    std::printf("  the same with aggregation on                  %8.3f s (at its start %.3f s)\n", folded.end,
                folded.start);
}

}  // namespace
}  // namespace testing_support
