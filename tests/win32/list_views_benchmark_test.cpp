// Speed of the list views with 100,000 tunes in 300 genres (one genre of
// 10,000 tunes): the start-up fill, unticking and ticking that genre, and
// sorting the tunes list by title. Not part of the test run; start it with
//   cmake/wine-run $PWD/build/win32/wineprefix build/win32/corvinel_tests.exe
//     --gtest_also_run_disabled_tests --gtest_filter='*ListViewsBenchmark*'
// The reference is an ordinary (not virtual) list view filled with the first
// 10,000 of the same rows in the same run.
// Under 32-bit Wine through qemu a process on the build machine gets only
// some 60 MB of address space: the tunes carry short texts and three tags,
// and there CORVINEL_BENCH_TUNES=50000 is the most that fits.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/win32/main_window.h"
#include "shell_fixture.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

// CORVINEL_BENCH_TUNES changes the number of tunes (one tenth in the big genre).
int TuneCount() {
    char text[32] = {};
    if (GetEnvironmentVariableA("CORVINEL_BENCH_TUNES", text, sizeof text) == 0) return 100000;
    int n = std::atoi(text);
    return n >= 1000 ? n : 100000;
}
const int kTunes = TuneCount();
constexpr int kGenres = 300;
const int kBigGenre = kTunes / 10;
constexpr int kArtists = 5000;
constexpr std::size_t kReferenceRows = 10000;

void HundredThousandTunes(LibraryImage& image) {
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < kTunes; ++i) {
        TuneRecord t;
        t.path = "C:\\m\\" + std::to_string(i) + ".mp3";  // short texts: see the note on memory
        t.size = 4000000;
        t.type = kAudioMp3;
        t.duration = 200;
        int genre = i < kBigGenre ? 0 : 1 + static_cast<int>(next() % (kGenres - 1));
        FileTag(t.tags, kTagTitle, "Title " + std::to_string(next() % 1000000));
        FileTag(t.tags, kTagArtist, "Artist " + std::to_string(next() % kArtists));
        FileTag(t.tags, kTagGenre, "Genre " + std::to_string(genre));
        image.tunes.push_back(std::move(t));
    }
    std::vector<std::uint32_t> genreCounts(kGenres), artistCounts(kArtists);
    for (const TuneRecord& t : image.tunes) {
        ++genreCounts[std::stoi(t.Genre()->substr(6))];
        ++artistCounts[std::stoi(t.Artist()->substr(7))];
    }
    for (int g = 0; g < kGenres; ++g)
        if (genreCounts[g]) image.genres.push_back({"Genre " + std::to_string(g), genreCounts[g], 1});
    for (int a = 0; a < kArtists; ++a)
        if (artistCounts[a]) image.artists.push_back({"Artist " + std::to_string(a), artistCounts[a], 1});
    SortByCount(image.genres);
    SortByCount(image.artists);
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class ListViewsBenchmark : public ShellTest {
protected:
    // Runs `work`, then the messages it posted, then paints the panel.
    template <typename Work>
    double Time(Work work) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        work();
        Pump();
        RedrawWindow(state->panelWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        QueryPerformanceCounter(&to);
        return Seconds(from, to);
    }
    // The straightforward list: one item per row, texts stored in the control.
    double OrdinaryListFill() {
        HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 800, 300,
                                    state->panelWindow, nullptr, nullptr, nullptr);
        for (int c = 0; c < 8; ++c) {
            LVCOLUMNA column{};
            column.mask = LVCF_WIDTH;
            column.cx = 90;
            SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
        }
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                     LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        const LibraryRows* rows = &state->rows;
        std::size_t count = std::min<std::size_t>(rows->tunes.size(), kReferenceRows);
        double seconds = Time([&] {
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
            int index = 0;
            for (std::size_t r = 0; r < count; ++r) {
                const TuneRow& row = rows->tunes[r];
                LVITEMA item{};
                item.mask = LVIF_PARAM;
                item.iItem = index;
                item.lParam = reinterpret_cast<LPARAM>(row.tune);
                int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
                for (int c = 1; c <= 7; ++c) {
                    std::string text(TuneCellText(row, c));
                    LVITEMA sub{};
                    sub.iSubItem = c;
                    sub.pszText = text.data();
                    SendMessageA(list, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&sub));
                }
                ++index;
            }
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        });
        DestroyWindow(list);
        return seconds;
    }
};

TEST_F(ListViewsBenchmark, DISABLED_HundredThousandTunesIn300Genres) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    CreateShellWith(HundredThousandTunes);
    std::fflush(stdout);
    RedrawWindow(state->mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    QueryPerformanceCounter(&to);
    double startup = Seconds(from, to);
    HWND tunes = TunesList(*state), genres = GenresList(*state);
    ASSERT_EQ(RowCount(tunes), kTunes);
    ASSERT_EQ(CellText(genres, 0, 1), "Genre 0");

    double idle = Time([] {});  // pumping and repainting the panel alone
    double refill = Time([&] { FillTunesList(*state); });
    double untick = Time([&] { ClickBox(genres, 0); });
    EXPECT_EQ(RowCount(tunes), kTunes - kBigGenre);
    double tick = Time([&] { ClickBox(genres, 0); });
    EXPECT_EQ(RowCount(tunes), kTunes);
    double sortTitle = Time([&] { ClickHeader(tunes, 1); });
    double sortAgain = Time([&] { ClickHeader(tunes, 1); });
    double untickSorted = Time([&] { ClickBox(genres, 0); });
    double tickSorted = Time([&] { ClickBox(genres, 0); });  // appended, then sorted again
    EXPECT_EQ(CellText(tunes, 0, 1) <= CellText(tunes, 1, 1), true);
    double ordinary = OrdinaryListFill();

    std::printf("list views, %d tunes in %d genres (one of %d), %d artists:\n", kTunes, kGenres, kBigGenre, kArtists);
    std::printf("  start-up (window, panel, bulk fill, first paint)  %7.3f s\n", startup);
    std::printf("  each figure below includes the messages and a repaint of the panel: %.3f s alone\n", idle);
    std::printf("  refill of the tunes list after an update          %7.3f s\n", refill);
    std::printf("  untick the genre of %d tunes                   %7.3f s\n", kBigGenre, untick);
    std::printf("  tick it again                                     %7.3f s\n", tick);
    std::printf("  sort by title (descending, then ascending)        %7.3f s, %.3f s\n", sortTitle, sortAgain);
    std::printf("  untick / tick the genre with the list sorted      %7.3f s, %.3f s\n", untickSorted, tickSorted);
    double ordinaryAll = ordinary * kTunes / kReferenceRows;
    std::printf("  reference: ordinary list view, %zu rows %.3f s, so %d rows about %.1f s (%.0f x the refill)\n",
                kReferenceRows, ordinary, kTunes, ordinaryAll, ordinaryAll / refill);
}

}  // namespace
}  // namespace testing_support
