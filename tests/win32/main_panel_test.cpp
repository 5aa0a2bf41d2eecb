// The main panel: initial state, enabling rules, the limit field and its
// units, the copy options, the splitter, the start-up questions with the
// folder browser, help texts, the elapsed time and the totals.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "browser_answer.h"
#include "library/image_file.h"
#include "library/library_update.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

// The tunes differ in artist and in genre, so each total comes to 2 and each genre row governs one
// tune; unticking both genres empties the tunes list.
const std::vector<SampleTune> kTwoTunes = {{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}};

class MainPanel : public ShellTest {
protected:
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Ticked(int id) const { return IsDlgButtonChecked(Panel(), id) == BST_CHECKED; }
};

TEST_F(MainPanel, StartsFromTheSettings) {
    CreateShell(kTwoTunes);
    char help[1024] = {};
    LoadStringA(state->instance, IDS_PANEL_HELP, help, sizeof help);
    EXPECT_EQ(ItemText(IDC_HELP_LINE), help);
    // rfind from position 0 tests for a prefix. It also rules out the case where the string failed
    // to load and the comparison above merely matched two empty texts.
    EXPECT_EQ(ItemText(IDC_HELP_LINE).rfind("Only select the check boxes", 0), 0u);
    EXPECT_EQ(ItemText(IDC_MUSIC_DIRECTORY), state->settings.MusicDirectory);
    EXPECT_TRUE(Enabled(IDC_UPDATE_LIBRARY));
    EXPECT_FALSE(Enabled(IDC_CANCEL_UPDATE));
    EXPECT_TRUE(Ticked(IDC_MODE_SONGS));
    EXPECT_EQ(ItemText(IDC_LIMIT), "25");
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "Songs");
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 2");
    // The genre and artist texts end in a space; the tunes text does not.
    EXPECT_EQ(StatusText(2), "Total Genres Found: 2 ");
    EXPECT_EQ(StatusText(3), "Total Artists Found: 2 ");
}

// An image file cut short keeps its tunes, and the lists show their genres
// (folded as an update folds them) and artists at once, not after an update.
TEST_F(MainPanel, ADamagedImageShowsTheGenresAndArtistsOfItsTunesAtOnce) {
    storedDwords = {{"EnableAggregation", 1}, {"AggregateSize", 1}};
    CreateShellWith([](LibraryImage&) {
        LibraryImage image;
        FillImage(image, {{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Rock", nullptr}, {"c", "Cid", "Jazz", nullptr}});
        const std::string dir = platform::ExecutableDirectory();
        ASSERT_TRUE(SaveLibraryImage(image, dir));
        const std::string bytes = ReadFileBytes(dir + "\\Corvinel.dat");
        WriteFileBytes(dir + "\\Corvinel.dat", bytes.substr(0, bytes.size() - 10));  // into the last artist
    });
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
    EXPECT_FALSE(state->imageLoadedWhole);
    EXPECT_EQ(state->image.tunes.size(), 3u);
    EXPECT_EQ(Column(GenresList(*state), 1), (std::vector<std::string>{"Rock", "Aggregate"}));
    EXPECT_EQ(Column(ArtistsList(*state), 1), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    ASSERT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(boxes->Seen()[0].text.rfind("The library image '", 0), 0u) << boxes->Seen()[0].text;
}

TEST_F(MainPanel, GenerateFollowsRowsAndLimit) {
    CreateShell(kTwoTunes);
    // The setting follows the field at each change of its text, even to a value that disables
    // Generate.
    SetItemText(IDC_LIMIT, "0");
    EXPECT_EQ(state->settings.MaxTunes, 0u);
    EXPECT_FALSE(Enabled(IDC_GENERATE));
    SetItemText(IDC_LIMIT, "5");
    EXPECT_EQ(state->settings.MaxTunes, 5u);
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    // The setting is changed behind the panel's back, so the switch of mode has to pick it up and
    // judge the new mode's limit. Back in songs mode the 5 entered before counts again.
    state->settings.MaxDuration = 0;
    Click(IDC_MODE_DURATION);
    EXPECT_FALSE(Enabled(IDC_GENERATE));
    Click(IDC_MODE_SONGS);
    EXPECT_TRUE(Enabled(IDC_GENERATE));

    // An empty tunes list keeps it disabled whatever the limit.
    HWND genres = GenresList(*state);
    // Unticking a genre removes tunes, not the genre's own row, so index 1 still means the second
    // genre.
    ClickBox(genres, 0);
    ClickBox(genres, 1);
    ASSERT_EQ(RowCount(TunesList(*state)), 0);
    SetItemText(IDC_LIMIT, "6");
    EXPECT_FALSE(Enabled(IDC_GENERATE));
}

// Generate follows the tunes list whenever its rows change, not only when the
// limit does: unticking every genre leaves nothing to draw from.
TEST_F(MainPanel, GenerateFollowsTheTunesListsRows) {
    CreateShell(kTwoTunes);
    HWND genres = GenresList(*state), artists = ArtistsList(*state), tunes = TunesList(*state);
    ASSERT_TRUE(Enabled(IDC_GENERATE));
    ClickBox(genres, RowOf(genres, 1, "Rock"));
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    ClickBox(genres, RowOf(genres, 1, "Jazz"));
    ASSERT_EQ(RowCount(tunes), 0);
    EXPECT_FALSE(Enabled(IDC_GENERATE));

    // An artist ticked again lists its tunes; unticked, it takes them away.
    int ann = RowOf(artists, 1, "Ann");
    ClickBox(artists, ann);
    ClickBox(artists, ann);
    ASSERT_EQ(RowCount(tunes), 1);
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    ClickBox(artists, ann);
    ASSERT_EQ(RowCount(tunes), 0);
    EXPECT_FALSE(Enabled(IDC_GENERATE));

    // The genres' menu commands alike.
    SelectRows(genres, {0, 1});
    SendMessageA(Panel(), WM_COMMAND, IDM_CHECK_GENRES, 0);
    Pump();
    ASSERT_EQ(RowCount(tunes), 2);
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    SendMessageA(Panel(), WM_COMMAND, IDM_UNCHECK_GENRES, 0);
    Pump();
    EXPECT_FALSE(Enabled(IDC_GENERATE));
}

TEST_F(MainPanel, UpdateBoundControlsWhileAnUpdateRuns) {
    CreateShell(kTwoTunes);
    std::string windows = "C:\\windows";
    {
        StandInWorker worker;
        state->workerThread = worker.Handle();
        SetItemText(IDC_LIMIT, "7");
        EXPECT_FALSE(Enabled(IDC_GENERATE));
        SetItemText(IDC_MUSIC_DIRECTORY, windows);
        EXPECT_FALSE(Enabled(IDC_UPDATE_LIBRARY));
        EXPECT_EQ(state->settings.MusicDirectory, windows);
        EnableWindow(Item(IDC_CANCEL_UPDATE), TRUE);  // as the update does when it starts
        Click(IDC_CANCEL_UPDATE);
        EXPECT_EQ(state->cancelRequested.load(), 1);
        EXPECT_FALSE(Enabled(IDC_CANCEL_UPDATE));
        worker.Finish();
        state->workerThread = nullptr;
    }
    SetItemText(IDC_MUSIC_DIRECTORY, "C:\\no such directory");
    EXPECT_FALSE(Enabled(IDC_UPDATE_LIBRARY));
    SetItemText(IDC_MUSIC_DIRECTORY, windows + "\\system32");
    EXPECT_TRUE(Enabled(IDC_UPDATE_LIBRARY));

    // The button starts the update's thread with the field's directory.
    ScratchDir empty;
    SetItemText(IDC_MUSIC_DIRECTORY, empty.Path());
    Click(IDC_UPDATE_LIBRARY);
    for (int i = 0; i < 4000 && state->workerThread.load(); ++i) Pump();
    EXPECT_EQ(state->workerThread.load(), nullptr);
    EXPECT_EQ(state->settings.MusicDirectory, empty.Path());
    // The folder holds nothing: the library's tunes stay.
    EXPECT_EQ(StatusText(0), kNothingFoundStatusText);
}

TEST_F(MainPanel, LimitUnits) {
    CreateShell(kTwoTunes);
    Settings& s = state->settings;
    s.SizeMode = kSizeModeMegabytes;
    // 100 x 1,048,576 bytes, so the field has to read 100 in megabytes.
    s.MaxSize = 104857600;
    Click(IDC_MODE_SIZE);
    EXPECT_EQ(s.PlaylistMode, kPlaylistModeSize);
    EXPECT_EQ(ItemText(IDC_LIMIT), "100");
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "MB");
    Click(IDC_MODE_DURATION);
    // Leaving size mode puts 3600 into the same field; that number must not be taken for a size.
    EXPECT_EQ(s.MaxSize, 104857600u);
    EXPECT_EQ(ItemText(IDC_LIMIT), "3600");
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "Seconds");

    s.SizeMode = kSizeModeKilobytes;
    Click(IDC_MODE_SIZE);
    SetItemText(IDC_LIMIT, "1500");
    // 1500 x 1024 bytes.
    EXPECT_EQ(s.MaxSize, 1536000u);
    SendMessageA(Panel(), UM_SIZE_UNIT_CHANGED, kSizeModeMegabytes, 0);
    EXPECT_EQ(s.SizeMode, kSizeModeMegabytes);
    // 1,536,000 bytes are 1.46 MB, which rounds to 1. MaxSize is then set from the rounded number,
    // so it drops to 1,048,576.
    EXPECT_EQ(ItemText(IDC_LIMIT), "1");
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "MB");
    EXPECT_EQ(s.MaxSize, 1048576u);

    // A change of unit keeps the limit: the nearest whole number of the new
    // units, never 0, with MaxSize what the field shows.
    struct Case {
        const char* megabytes;
        const char* gigabytes;
        const char* back;
    };
    // 100 MB are 0.098 GB, which would round to 0 and is raised to 1; 1536 MB are exactly 1.5 GB
    // and round up to 2. Rounding loses the old value, so going back gives 1024 and 2048, not the
    // numbers entered.
    const Case cases[] = {{"100", "1", "1024"}, {"1536", "2", "2048"}};
    for (const Case& c : cases) {
        SetItemText(IDC_LIMIT, c.megabytes);
        SendMessageA(Panel(), UM_SIZE_UNIT_CHANGED, kSizeModeGigabytes, 0);
        EXPECT_EQ(ItemText(IDC_LIMIT), c.gigabytes);
        EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "GB");
        EXPECT_EQ(s.MaxSize, std::stoull(c.gigabytes) * 1073741824u);
        EXPECT_TRUE(Enabled(IDC_GENERATE));
        SendMessageA(Panel(), UM_SIZE_UNIT_CHANGED, kSizeModeMegabytes, 0);
        EXPECT_EQ(ItemText(IDC_LIMIT), c.back);
        EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "MB");
        EXPECT_EQ(s.MaxSize, std::stoull(c.back) * 1048576u);
    }

    // Outside size mode a new unit changes nothing here.
    Click(IDC_MODE_SONGS);
    SendMessageA(Panel(), UM_SIZE_UNIT_CHANGED, kSizeModeGigabytes, 0);
    // Megabytes is what the last case above left behind.
    EXPECT_EQ(s.SizeMode, kSizeModeMegabytes);
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "Songs");
}

TEST_F(MainPanel, CopySongsAndRelativePathsExcludeEachOther) {
    CreateShell(kTwoTunes);
    Click(IDC_RELATIVE_PATHS);
    EXPECT_EQ(state->settings.RelativePaths, 1u);
    EXPECT_FALSE(Enabled(IDC_COPY_TUNES));
    Click(IDC_RELATIVE_PATHS);
    EXPECT_TRUE(Enabled(IDC_COPY_TUNES));
    Click(IDC_RELATIVE_PATHS);
    // The third click has ticked relative paths and so disabled this box. Enabling it by hand lets
    // the next click arrive with relative paths still ticked, which tests that ticking the copy
    // option clears the other one.
    EnableWindow(Item(IDC_COPY_TUNES), TRUE);
    Click(IDC_COPY_TUNES);
    EXPECT_EQ(state->settings.CopyTunes, 1u);
    EXPECT_FALSE(Ticked(IDC_RELATIVE_PATHS));
    EXPECT_EQ(state->settings.RelativePaths, 0u);
    EXPECT_FALSE(Enabled(IDC_RELATIVE_PATHS));
    // Unticking gives the other box back for use but does not restore the tick it lost.
    Click(IDC_COPY_TUNES);
    EXPECT_TRUE(Enabled(IDC_RELATIVE_PATHS));
    EXPECT_FALSE(Ticked(IDC_RELATIVE_PATHS));
}

// The splitter's limits leave room for a list's horizontal scroll bar, so
// where they lie depends on the column widths, the font and the window size
// the test finds. Each list gets columns that fit or that overflow.
void FitOrOverflowColumns(HWND list, bool overflow) {
    int count = Header_GetItemCount(ListView_GetHeader(list));
    RECT client{};
    GetClientRect(list, &client);
    // The last column is left out, as WidenLastColumn sizes it afterwards from what the others
    // leave. For an overflow, column 1 alone is made 100 pixels wider than the list.
    for (int i = 0; i < count - 1; ++i) ListView_SetColumnWidth(list, i, overflow && i == 1 ? client.right + 100 : 20);
    WidenLastColumn(list);
}

// Height of the list's horizontal scroll bar, or 0 while it has none; Windows keeps WS_HSCROLL set
// as long as the bar is shown.
int HorizontalScrollBar(HWND list) {
    return (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

TEST_F(MainPanel, SplitterDragStopsAtItsLimits) {
    CreateShell(kTwoTunes);
    HWND tunes = TunesList(*state);
    HWND genres = GenresList(*state);
    // Each round ends with the splitter back where it began, so the second round starts from the
    // same layout and differs in the scroll bars alone.
    for (bool overflow : {false, true}) {
        SCOPED_TRACE(overflow ? "lists with horizontal scroll bars" : "lists without horizontal scroll bars");
        for (HWND list : {tunes, genres}) {
            FitOrOverflowColumns(list, overflow);
            ASSERT_EQ(HorizontalScrollBar(list) != 0, overflow);
        }
        RECT t = ChildRect(tunes);
        RECT client{};
        GetClientRect(Panel(), &client);
        int x = t.left + 40;
        int top = t.top + 45 + HorizontalScrollBar(tunes);  // the highest y the pointer may drag to
        int bottom = client.bottom - 45 - HorizontalScrollBar(genres);
        // Makes sure the moves to top + 15 and to `top` lead upwards from the starting position.
        ASSERT_LT(top + 20, t.bottom);
        ASSERT_EQ(ChildRect(genres).top, t.bottom + 5);

        // The press lands 2 pixels below the bar's upper edge, and the bar keeps that distance: a
        // pointer at top + 15 puts its edge at top + 13. The limits apply to the pointer, not to
        // the edge.
        Mouse(WM_LBUTTONDOWN, x, t.bottom + 2);
        ASSERT_NE(state->panel.splitterBar, nullptr);
        RECT bar = ChildRect(state->panel.splitterBar);
        EXPECT_EQ(bar.top, t.bottom);
        EXPECT_EQ(bar.bottom - bar.top, 5);
        Mouse(WM_MOUSEMOVE, x, top + 15);
        EXPECT_EQ(ChildRect(state->panel.splitterBar).top, top + 13);
        Mouse(WM_MOUSEMOVE, x, top - 1);  // beyond the limit: the bar stays
        EXPECT_EQ(ChildRect(state->panel.splitterBar).top, top + 13);
        Mouse(WM_MOUSEMOVE, x, top);
        EXPECT_EQ(ChildRect(state->panel.splitterBar).top, top - 2);
        // The release lies beyond the limit on purpose: the split goes where the bar last stood,
        // not where the button comes up.
        Mouse(WM_LBUTTONUP, x, t.top + 20);
        EXPECT_EQ(state->panel.splitterBar, nullptr);
        EXPECT_EQ(state->settings.SplitterPos, static_cast<std::uint32_t>(top - 2));
        EXPECT_EQ(ChildRect(tunes).bottom, top - 2);
        for (HWND list : {genres, ArtistsList(*state)}) {
            // The lower lists begin below the 5-pixel splitter: top - 2 + 5 = top + 3.
            EXPECT_EQ(ChildRect(list).top, top + 3);
            EXPECT_EQ(ChildRect(list).bottom, client.bottom - 3);
        }

        // Downwards the bottom limit holds the same way.
        Mouse(WM_LBUTTONDOWN, x, top);
        ASSERT_NE(state->panel.splitterBar, nullptr);
        Mouse(WM_MOUSEMOVE, x, bottom + 1);
        EXPECT_EQ(ChildRect(state->panel.splitterBar).top, top - 2);
        Mouse(WM_MOUSEMOVE, x, bottom);
        EXPECT_EQ(ChildRect(state->panel.splitterBar).top, bottom - 2);
        // Back to where it was, for the next round.
        Mouse(WM_MOUSEMOVE, x, t.bottom + 2);
        Mouse(WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(state->panel.splitterBar, nullptr);
        EXPECT_EQ(ChildRect(tunes).bottom, t.bottom);
        Pump();
    }
}

TEST_F(MainPanel, EmptyImageOffersBrowseThenUpdate) {
    CreateShell();  // no tunes: the offer comes at once and is answered No
    ASSERT_FALSE(boxes->Seen().empty());
    EXPECT_EQ(boxes->Seen()[0].text,
              "Your music library image is empty.\n\nWould you like to browse to your collection and\n"
              "have the application create the image?");
    EXPECT_EQ(boxes->Seen()[0].caption, "Corvinel");
    EXPECT_EQ(state->panel.browseThenUpdate, 0);

    // Must exist before the message below, as it answers the folder browser that the Yes opens.
    // With no folder chosen yet, it cancels.
    BrowserAnswer browser;
    boxes->SetAnswer(IDYES);
    SendMessageA(Panel(), UM_EMPTY_IMAGE, 0, 0);
    Pump();
    ASSERT_EQ(browser.opened, 1);
    EXPECT_EQ(browser.caption, "Music Library");
    EXPECT_EQ(state->panel.browseThenUpdate, 0);  // cancelled: nothing starts
    EXPECT_EQ(state->workerThread.load(), nullptr);

    // Wine's browser selects a folder only when each folder on its way still
    // has the time stamp it had when the tree listed it, so the chosen folders
    // sit where no other program writes (Wine's own programs write into the
    // temporary folder and the profile while a session starts).
    ScratchDir chosen("C:\\");
    ScratchDir empty("C:\\");

    // A later Browse without the offer only fills the field.
    browser.Choose(chosen.Path());
    Click(IDC_BROWSE_MUSIC);
    ASSERT_EQ(browser.opened, 2);
    EXPECT_EQ(ItemText(IDC_MUSIC_DIRECTORY), chosen.Path());
    EXPECT_EQ(state->settings.MusicDirectory, chosen.Path());
    // The cancelled offer has left no request behind that would make this Browse start an update.
    EXPECT_NE(StatusText(0), "Done");

    // Yes and a chosen folder start the update (of an empty folder, whose
    // offer to browse again is answered No).
    browser.Choose(empty.Path());
    // The Yes accepts the offer sent here, the No declines the one the update of the empty folder
    // makes. A second Yes would open the browser again and spoil the count of 3.
    boxes->QueueAnswers({IDYES, IDNO});
    SendMessageA(Panel(), UM_EMPTY_IMAGE, 0, 0);
    Pump();
    for (int i = 0; i < 4000 && state->workerThread.load(); ++i) Pump();
    EXPECT_EQ(browser.opened, 3);
    EXPECT_EQ(state->settings.MusicDirectory, empty.Path());
    EXPECT_EQ(state->panel.browseThenUpdate, 0);
    EXPECT_EQ(StatusText(0), "Done");
}

// Each dialog box as it became active: who owns it, whether the main window
// still took input, and how many other boxes were open beside it.
struct QuestionSeen {
    std::string caption;
    HWND owner;
    bool mainEnabled;
    bool aboveMain;
    int othersOpen;
};
std::vector<QuestionSeen>* questionsSeen = nullptr;
HHOOK questionsHook = nullptr;

BOOL CALLBACK CountOpenBoxes(HWND window, LPARAM count) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770" && IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

void CALLBACK AnswerNoticeNo(HWND notice, UINT, UINT_PTR id, DWORD) {
    KillTimer(notice, id);
    PostMessageA(notice, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(notice, IDNO)));
}

LRESULT CALLBACK SeeQuestions(int code, WPARAM wParam, LPARAM lParam) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[16] = {};
    if (code == HCBT_ACTIVATE && questionsSeen && GetClassNameA(box, className, sizeof className) &&
        std::string(className) == "#32770") {
        HWND questionsMain = FindWindowA("Corvinel_Class1000", nullptr);
        char caption[128] = {};
        GetWindowTextA(box, caption, sizeof caption);
        int open = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountOpenBoxes, reinterpret_cast<LPARAM>(&open));
        // Owned windows stand above their owner: the main window is below the box.
        bool above = false;
        for (HWND w = GetWindow(box, GW_HWNDNEXT); w && !above; w = GetWindow(w, GW_HWNDNEXT)) above = w == questionsMain;
        questionsSeen->push_back({caption, GetWindow(box, GW_OWNER), IsWindowEnabled(questionsMain) != FALSE, above,
                                  open - (IsWindowVisible(box) ? 1 : 0)});
        if (std::string(caption) == "Corvinel Update Notice") SetTimer(box, 1, 1, AnswerNoticeNo);
    }
    return CallNextHookEx(questionsHook, code, wParam, lParam);
}

// At the first start the empty-image offer and the update notice are both
// due: they come one after the other, in the order the panel posted them,
// each owned by the main window and in front of it, the main window taking
// no input meanwhile.
TEST_F(MainPanel, StartUpQuestionsComeOneAtATime) {
    storedDwords = {{"UpdatedVersion", 1}, {"NotifyUpdate", 1}};
    std::vector<QuestionSeen> seen;
    questionsSeen = &seen;
    questionsHook = SetWindowsHookExA(WH_CBT, SeeQuestions, nullptr, GetCurrentThreadId());
    CreateShell();  // no tunes
    Pump();
    UnhookWindowsHookEx(questionsHook);
    questionsSeen = nullptr;

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Corvinel");  // the empty-image offer, answered No
    EXPECT_EQ(seen[1].caption, "Corvinel Update Notice");
    for (const QuestionSeen& q : seen) {
        SCOPED_TRACE(q.caption);
        EXPECT_EQ(q.owner, state->mainWindow);
        EXPECT_FALSE(q.mainEnabled);
        EXPECT_TRUE(q.aboveMain);
        EXPECT_EQ(q.othersOpen, 0);
    }
    EXPECT_TRUE(IsWindowEnabled(state->mainWindow));
    EXPECT_EQ(state->settings.UpdatedVersion, 0u);  // the notice's No
}

// Each browser opens at the folder its field names; where it cannot show
// that folder (gone, or below a folder whose name begins with a dot, which
// Wine's browser hides), at the nearest folder above it, not at the top.
TEST_F(MainPanel, TheBrowserOpensAtTheFieldsFolder) {
    CreateShell(kTwoTunes);
    ScratchDir top("C:\\");
    std::filesystem::create_directories(top.root / "a" / "b");
    std::filesystem::create_directories(top.root / ".hidden" / "b");
    // The tree's names for the computer and the drive are Wine's: only the folders' own are compared.
    const std::string at = "\\" + top.root.filename().string();
    const struct {
        int button, field;
        std::string path, openedAt;
    } cases[] = {
        {IDC_BROWSE_MUSIC, IDC_MUSIC_DIRECTORY, top.Path() + "\\a\\b", at + "\\a\\b"},
        {IDC_BROWSE_PLAYLIST, IDC_PLAYLIST_DIRECTORY, top.Path() + "\\a\\", at + "\\a"},
        {IDC_BROWSE_MUSIC, IDC_MUSIC_DIRECTORY, top.Path() + "\\.hidden\\b", at},
        {IDC_BROWSE_PLAYLIST, IDC_PLAYLIST_DIRECTORY, top.Path() + "\\gone\\x", at},
    };
    BrowserAnswer browser;  // cancels
    for (const auto& c : cases) {
        SetItemText(c.field, c.path);
        const int opened = browser.opened;
        Click(c.button);
        ASSERT_EQ(browser.opened, opened + 1);
        const std::string& seen = browser.openedAt;
        EXPECT_TRUE(seen.size() >= c.openedAt.size() && seen.compare(seen.size() - c.openedAt.size(), std::string::npos,
                                                                     c.openedAt) == 0)
            << c.path << " opened at " << seen;
        EXPECT_EQ(ItemText(c.field), c.path);  // cancelled: the field keeps its text
    }
}

TEST_F(MainPanel, BrowsingToAFolderWithoutAPathKeepsTheSetting) {
    CreateShell(kTwoTunes);
    ScratchDir music("C:\\");
    ScratchDir playlists("C:\\");
    SetItemText(IDC_MUSIC_DIRECTORY, music.Path());
    SetItemText(IDC_PLAYLIST_DIRECTORY, playlists.Path());
    BrowserAnswer browser;
    browser.ChooseComputer();
    // `folder` and `setting` are references, so the checks in the loop read the setting as it is
    // after the click.
    const struct {
        int button, field;
        const ScratchDir& folder;
        const std::string& setting;
    } cases[] = {{IDC_BROWSE_MUSIC, IDC_MUSIC_DIRECTORY, music, state->settings.MusicDirectory},
                 {IDC_BROWSE_PLAYLIST, IDC_PLAYLIST_DIRECTORY, playlists, state->settings.PlaylistDirectory}};
    for (const auto& c : cases) {
        const int opened = browser.opened;
        // Set anew each round, or the false left by the first button would pass for the second.
        browser.okEnabled = true;
        Click(c.button);
        ASSERT_EQ(browser.opened, opened + 1);
        EXPECT_FALSE(browser.okEnabled);  // the browser offers file-system folders only
        EXPECT_EQ(ItemText(c.field), c.folder.Path());
        EXPECT_EQ(c.setting, c.folder.Path());
    }
    EXPECT_EQ(state->workerThread.load(), nullptr);
}

TEST_F(MainPanel, ReminderElapsedTimeAndHelpTexts) {
    CreateShell(kTwoTunes);
    // Boxes may have appeared while the shell started, so the reminder is counted from here.
    std::size_t before = boxes->Seen().size();
    state->settings.NumberOfDays = 7;
    SendMessageA(Panel(), UM_IMAGE_REMINDER, 0, 0);
    ASSERT_EQ(boxes->Seen().size(), before + 1);
    EXPECT_EQ(boxes->Seen().back().text,
              "It has been 7 days since your music image was updated.\n\nWould you like to update it now?");

    // 3,725.2 seconds are 1 h 2 min 5 s. The extra 200 ms sit well inside that second, leaving
    // some 800 ms before the text would change to 06.
    state->updateStartTick = GetTickCount() - 3725200;
    SendMessageA(Panel(), WM_TIMER, 1, 0);
    EXPECT_EQ(StatusText(1), "Elapsed time: 01:02:05");
    // A timer with another number leaves the text alone.
    SendMessageA(Panel(), WM_TIMER, 2, 0);
    EXPECT_EQ(StatusText(1), "Elapsed time: 01:02:05");
    SendMessageA(Panel(), UM_SHOW_TOTALS, 0, 0);
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 2");

    struct Hover {
        int id;
        const char* text;
    };
    const Hover hovers[] = {{IDC_GENERATE, "Generates the playlist"},
                            {IDC_MODE_SIZE, "Limits the playlist to the specified number of bytes"},
                            {IDC_RELATIVE_PATHS, "Uses relative paths when creating the playlist"}};
    for (const Hover& h : hovers) {
        // The notification a button sends when the pointer enters or leaves it is built by hand,
        // so the test does not depend on where the real pointer is.
        NMBCHOTITEM hot{};
        hot.hdr = {Item(h.id), static_cast<UINT_PTR>(h.id), BCN_HOTITEMCHANGE};
        hot.dwFlags = HICF_ENTERING;
        SendMessageA(Panel(), WM_NOTIFY, h.id, reinterpret_cast<LPARAM>(&hot));
        EXPECT_EQ(StatusText(0), h.text);
        hot.dwFlags = HICF_LEAVING;
        SendMessageA(Panel(), WM_NOTIFY, h.id, reinterpret_cast<LPARAM>(&hot));
        EXPECT_EQ(StatusText(0), "Ready");
    }
    // The directory field shows its help when it gets the focus, not on hovering; moving on to a
    // button brings "Ready" back.
    SetFocus(Item(IDC_PLAYLIST_DIRECTORY));
    Pump();
    EXPECT_EQ(StatusText(0), "Directory where playlist will be created.  If not specified, then in executable directory");
    SetFocus(Item(IDC_GENERATE));
    Pump();
    EXPECT_EQ(StatusText(0), "Ready");

    RECT logo{};
    GetWindowRect(Item(IDC_LOGO), &logo);
    MapWindowPoints(nullptr, Panel(), reinterpret_cast<POINT*>(&logo), 2);
    // The panel itself gets the move and compares it with the logo's rectangle, hence the mapping
    // to its coordinates. The left and bottom edges count as inside; one pixel further left is
    // outside.
    SendMessageA(Panel(), WM_MOUSEMOVE, 0, MAKELPARAM(logo.left, logo.bottom));
    EXPECT_EQ(StatusText(0), "Click to lauch browser to Pellucant home page");
    SendMessageA(Panel(), WM_MOUSEMOVE, 0, MAKELPARAM(logo.left - 1, logo.bottom));
    EXPECT_EQ(StatusText(0), "Ready");
}

}  // namespace
}  // namespace testing_support
