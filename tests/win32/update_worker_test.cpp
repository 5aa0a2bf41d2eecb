// The library update run from the real window: the worker's thread with the
// status bar, the controls, the list views and the totals; cancelling, and
// the session ending while it runs; the offer to browse when nothing is left; the boxes and header clicks
// that work while it runs, with their ticks carried over; and files dropped on the main window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/format_text.h"
#include "base/status_layouts.h"
#include "browser_answer.h"
#include "library/aggregation.h"
#include "library/image_file.h"
#include "library/library_update.h"
#include "library/update_report.h"
#include "platform/platform.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "ui/win32/list_views.h"
#include "views/image_edits_shown.h"

namespace testing_support {
namespace {

using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

const char kNoAudioText[] =
    "No audio files (MP3, WMA, M4A, etc.) were detected.\n\nWould you like to browse for another directory?";

std::string Data(const std::string& name) { return TestDataDir() + "\\" + name; }

// Copies test-data files into the music folder: {source, target relative to the folder}.
void CopyInto(const ScratchDir& music, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [source, target] : files) {
        fs::path to = music.root / target;
        fs::create_directories(to.parent_path());
        fs::copy_file(fs::path(Data(source)), to, fs::copy_options::overwrite_existing);
    }
}

// Four tunes and a text file: the M4A at the top (ffmpeg's text genre is not
// read, so "Unknown"), Rock (the MP3 in rock\), Jazz (FLAC and Ogg in jazz\);
// artists Alpha 2, Tester, Gamma.
void MakeCollection(const ScratchDir& music) {
    CopyInto(music, {{"wma_mp4\\aac.m4a", "a.m4a"},
                     {"wma_mp4\\notes.txt", "notes.txt"},
                     {"mp3_id3v1.mp3", "rock\\b.mp3"},
                     {"flac_tagged.flac", "jazz\\c.flac"},
                     {"ogg_tagged.ogg", "jazz\\d.ogg"}});
}

// Records what the update shows on the status bar, and can press Cancel
// when a chosen text appears there (the worker sends every text, so the
// press lands at a known point of the update).
struct StatusWatch {
    HWND status = nullptr;
    HWND cancel = nullptr;
    std::string cancelAt;  // a text of any part; empty: never
    std::string endSessionAt;  // a text at which the session ends; empty: never
    std::string actAt;         // a text at which `act` runs, while the worker waits; empty: never
    std::function<void()> act;
    LRESULT queryEndSession = -1;  // what the main window answered
    Texts texts;
    bool cancelEnabledAtStart = false;
    bool updateDisabledAtStart = false;
    bool fileMenuGrayedAtStart = false;
    HWND mainWindow = nullptr;

    StatusWatch(HWND statusWindow, HWND panel, HWND main)
        : status(statusWindow), cancel(GetDlgItem(panel, IDC_CANCEL_UPDATE)), mainWindow(main) {
        SetWindowSubclass(status, OnMessage, 1, reinterpret_cast<DWORD_PTR>(this));
        update = GetDlgItem(panel, IDC_UPDATE_LIBRARY);
    }
    ~StatusWatch() { RemoveWindowSubclass(status, OnMessage, 1); }
    bool Saw(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

private:
    HWND update = nullptr;
    static LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
        auto& watch = *reinterpret_cast<StatusWatch*>(self);
        if (message == SB_SETTEXTA && lParam) {
            std::string text = reinterpret_cast<const char*>(lParam);
            watch.texts.push_back(text);
            if (text == "\nDetermining number of audio files in directory\n") {
                watch.cancelEnabledAtStart = IsWindowEnabled(watch.cancel) != FALSE;
                watch.updateDisabledAtStart = IsWindowEnabled(watch.update) == FALSE;
                UINT menuState = GetMenuState(GetMenu(watch.mainWindow), 0, MF_BYPOSITION);
                watch.fileMenuGrayedAtStart = (menuState & MF_GRAYED) != 0;
            }
            if (!watch.endSessionAt.empty() && text == watch.endSessionAt) {
                // The worker goes on at once, and the session ends while it runs.
                ReplyMessage(DefSubclassProc(window, message, wParam, lParam));
                watch.queryEndSession = SendMessageA(watch.mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
                SendMessageA(watch.mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
                return 0;
            }
            if (!watch.actAt.empty() && text == watch.actAt && watch.act) {
                LRESULT result = DefSubclassProc(window, message, wParam, lParam);
                watch.act();
                return result;
            }
            if (!watch.cancelAt.empty() && text == watch.cancelAt) {
                LRESULT result = DefSubclassProc(window, message, wParam, lParam);
                SendMessageA(watch.cancel, BM_CLICK, 0, 0);
                return result;
            }
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }
};

// A drop of `paths` as the shell hands it over; the window releases it.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    std::size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) bytes += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* out = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        std::copy(p.begin(), p.end(), out);
        out += p.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class UpdateWorkerTest : public ShellTest {
protected:
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    HWND Tunes() const { return TunesList(*state); }
    HWND Genres() const { return GenresList(*state); }
    HWND Artists() const { return ArtistsList(*state); }

    // Points the music directory at `folder` and runs an update to its end.
    void RunUpdate(const std::string& folder) {
        SetItemText(IDC_MUSIC_DIRECTORY, folder);
        ASSERT_TRUE(Enabled(IDC_UPDATE_LIBRARY));
        Click(IDC_UPDATE_LIBRARY);
        WaitForWorker();
    }
    void WaitForWorker() {
        DWORD start = GetTickCount();
        while (state->workerThread.load() && GetTickCount() - start < 180000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        ASSERT_EQ(state->workerThread.load(), nullptr) << "the update did not end";
        Pump();
    }
    void Drop(const std::vector<std::string>& paths) {
        SendMessageA(state->mainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
        Pump();
    }
    std::size_t NoAudioQuestions() const {
        std::size_t n = 0;
        for (const SeenBox& box : boxes->Seen()) n += box.text == kNoAudioText && box.caption == "Corvinel";
        return n;
    }
};

const std::vector<SampleTune> kOldImage = {{"old", "Olga", "Polka", nullptr}};

TEST_F(UpdateWorkerTest, UpdateFillsTheListsAndShowsTheTotals) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    ScratchDir music;
    MakeCollection(music);
    StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
    std::uint64_t before = state->settings.LastUpdated;
    RunUpdate(music.Path());

    // While it ran: Cancel on, Update off, "File" greyed; the update's texts.
    EXPECT_TRUE(watch.cancelEnabledAtStart);
    EXPECT_TRUE(watch.updateDisabledAtStart);
    EXPECT_TRUE(watch.fileMenuGrayedAtStart);
    for (const char* text : {"Elapsed time: 00:00:00", "Number of files in directory 5", "Processed 5 / 5",
                             "Loading tunes", "Sorting genre", "Sorting artists"})
        EXPECT_TRUE(watch.Saw(text)) << text;

    // The image and the three lists hold the collection, the old tune is gone.
    EXPECT_EQ(state->image.tunes.size(), 4u);
    EXPECT_EQ(RowCount(Tunes()), 4);
    EXPECT_EQ(RowOf(Tunes(), 1, "old"), -1);
    EXPECT_EQ(Column(Genres(), 1), (Texts{"Jazz", "Unknown", "Rock"}));
    EXPECT_EQ(Column(Genres(), 2), (Texts{"2", "1", "1"}));
    EXPECT_EQ(Column(Artists(), 1), (Texts{"Alpha", "Tester", "Gamma"}));
    EXPECT_EQ(CellText(Tunes(), RowOf(Tunes(), 2, "Gamma"), 6), "Rock");

    // The end: totals, idle layout, controls and menus back, the stamp stored.
    EXPECT_EQ(StatusText(0), "Done");
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 4");
    EXPECT_EQ(StatusText(2), "Total Genres Found: 3 ");
    EXPECT_EQ(StatusText(3), "Total Artists Found: 3 ");
    StatusEdges idle = StatusLayoutEdges(StatusLayout::Idle, state->statusBar.width);
    EXPECT_EQ(StatusPartEdges(state->statusBar), std::vector<int>(idle.begin(), idle.end()));
    EXPECT_EQ(state->statusBar.progressWindow, nullptr);
    EXPECT_FALSE(Enabled(IDC_CANCEL_UPDATE));
    EXPECT_TRUE(Enabled(IDC_UPDATE_LIBRARY));
    EXPECT_TRUE(Enabled(IDC_BROWSE_MUSIC));
    EXPECT_TRUE(Enabled(IDC_GENERATE));
    EXPECT_EQ(GetMenuState(GetMenu(state->mainWindow), 0, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(GetMenu(state->mainWindow), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_GT(state->settings.LastUpdated, before);
    EXPECT_EQ(NoAudioQuestions(), 0u);
}

TEST_F(UpdateWorkerTest, ASecondUpdateKeepsTicksAndFoldsSmallGenres) {
    CreateShell(kOldImage);
    ScratchDir music;
    MakeCollection(music);
    Settings& s = state->settings;
    s.LogLibrary = 0;
    RunUpdate(music.Path());
    ASSERT_EQ(RowCount(Tunes()), 4);

    // A ticked tune and an unticked artist survive an update that keeps selections.
    s.MaintainSelections = 1;
    int gamma = RowOf(Tunes(), 2, "Gamma");
    ClickBox(Tunes(), gamma);
    ClickBox(Artists(), RowOf(Artists(), 1, "Tester"));
    ASSERT_EQ(RowCount(Tunes()), 3);
    // Aggregation folds every genre of at most two tunes; the tunes show the label.
    s.EnableAggregation = 1;
    s.AggregateSize = 2;
    RunUpdate(music.Path());
    EXPECT_EQ(Column(Genres(), 1), (Texts{"Aggregate"}));
    EXPECT_EQ(Column(Genres(), 2), (Texts{"4"}));
    EXPECT_EQ(state->image.aggregateMembers.size(), 3u);
    EXPECT_EQ(Column(Tunes(), 6), (Texts(4, "Aggregate")));
    ASSERT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(state->image.manualSelections.front()->Artist(), "Gamma");
    EXPECT_TRUE(RowBoxTicked(Tunes(), RowOf(Tunes(), 2, "Gamma")));
    EXPECT_FALSE(RowBoxTicked(Artists(), RowOf(Artists(), 1, "Tester")));
}

TEST_F(UpdateWorkerTest, CancelKeepsTheLibrary) {
    struct Case {
        const char* cancelAt;
        bool emptyImage;
    };
    const Case cases[] = {
        {"\nDetermining number of audio files in directory\n", false},  // during the walk
        {"Processed 1 / 2", false},                                    // after the first file
        {"Processed 1 / 2", true},  // the offer to browse comes only for an empty image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cancelAt) + (c.emptyImage ? " empty" : ""));
        CreateShell(c.emptyImage ? std::vector<SampleTune>{} : kOldImage);
        state->settings.LogLibrary = 0;
        state->settings.MaintainSelections = 0;
        const std::size_t tunes = state->image.tunes.size();
        if (tunes) ClickBox(Tunes(), 0);
        const std::size_t selections = state->image.manualSelections.size();
        const std::uint64_t stamp = state->settings.LastUpdated;
        ScratchDir music;
        CopyInto(music, {{"flac_tagged.flac", "c.flac"}, {"ogg_tagged.ogg", "d.ogg"}});
        std::size_t asked = NoAudioQuestions();
        StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
        watch.cancelAt = c.cancelAt;
        RunUpdate(music.Path());
        EXPECT_EQ(state->image.tunes.size(), tunes);
        EXPECT_EQ(state->image.manualSelections.size(), selections);
        EXPECT_EQ(static_cast<std::size_t>(RowCount(Tunes())), tunes);
        if (tunes) {
            EXPECT_TRUE(RowBoxTicked(Tunes(), 0));
        }
        EXPECT_EQ(state->settings.LastUpdated, stamp);
        EXPECT_EQ(NoAudioQuestions() - asked, c.emptyImage ? 1u : 0u);
        EXPECT_EQ(StatusText(1), "Total Tunes Found: " + std::to_string(tunes));
        EXPECT_FALSE(Enabled(IDC_CANCEL_UPDATE));
        EXPECT_TRUE(Enabled(IDC_UPDATE_LIBRARY));
        EXPECT_TRUE(Enabled(IDC_BROWSE_MUSIC));
        EXPECT_EQ(Enabled(IDC_GENERATE), tunes != 0);
        EXPECT_EQ(GetMenuState(GetMenu(state->mainWindow), 0, MF_BYPOSITION) & MF_GRAYED, 0u);
        TearDown();  // a fresh shell for the next case
    }
}

TEST_F(UpdateWorkerTest, SessionEndCancelsTheUpdateAndSavesTheImageBeforeIt) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    state->settings.MaxTunes = 43;
    const std::string imageFile = platform::ExecutableDirectory() + "\\Corvinel.dat";
    const std::uint64_t stamp = state->settings.LastUpdated;
    ScratchDir music;
    CopyInto(music, {{"flac_tagged.flac", "c.flac"}, {"ogg_tagged.ogg", "d.ogg"}});
    StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
    watch.endSessionAt = "Processed 1 / 2";
    RunUpdate(music.Path());
    EXPECT_EQ(watch.queryEndSession, TRUE);

    LibraryImage saved;
    EXPECT_TRUE(LoadLibraryImage(saved, {}));
    ASSERT_EQ(saved.tunes.size(), 1u);
    EXPECT_EQ(saved.tunes.front().Title(), "old");
    Settings reread;
    LoadSettings(reread);
    EXPECT_EQ(reread.MaxTunes, 43u);
    EXPECT_EQ(reread.LastUpdated, stamp);
    EXPECT_EQ(state->image.tunes.size(), 1u);
    EXPECT_EQ(NoAudioQuestions(), 0u);
    platform::DeleteFileAt(imageFile);
}

TEST_F(UpdateWorkerTest, AnEmptyFolderOffersToBrowse) {
    CreateShell({});
    state->settings.LogLibrary = 0;
    ScratchDir music;
    BrowserAnswer browser;  // cancels
    boxes->SetAnswer(IDYES);
    RunUpdate(music.Path());
    EXPECT_EQ(NoAudioQuestions(), 1u);
    EXPECT_EQ(browser.opened, 1);  // Yes clicked Browse
    EXPECT_TRUE(state->image.tunes.empty());
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 0");
    EXPECT_FALSE(Enabled(IDC_GENERATE));
}

TEST_F(UpdateWorkerTest, AnEmptyFolderKeepsTheLibraryAndSaysSo) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    state->settings.LastUpdated = 1234;
    ScratchDir music;  // a card not inserted, a drive not mounted
    BrowserAnswer browser;
    boxes->SetAnswer(IDNO);
    RunUpdate(music.Path());
    ASSERT_EQ(state->image.tunes.size(), 1u);
    EXPECT_EQ(state->settings.LastUpdated, 1234u);
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 1");
    ASSERT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(boxes->Seen()[0].text, FormatText(kNothingFoundQuestion, music.Path().c_str()));
    EXPECT_EQ(browser.opened, 0);
    EXPECT_EQ(NoAudioQuestions(), 0u);
}

// What the update could not read is told once at its end, in one box owned
// by the main window, and counted on the status bar.
TEST_F(UpdateWorkerTest, WhatCouldNotBeReadIsToldInOneBoxAtTheEnd) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    ScratchDir music;
    CopyInto(music, {{"mp3_id3v1.mp3", "kept.mp3"}, {"mp3_id3v1.mp3", "held\\locked.mp3"}});
    // Held open without sharing by another program.
    const std::string locked = music.File("held\\locked.mp3");
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    RunUpdate(music.Path());
    CloseHandle(holder);
    EXPECT_EQ(state->image.tunes.size(), 1u);
    ASSERT_EQ(boxes->Seen().size(), 1u);
    const SeenBox& box = boxes->Seen()[0];
    EXPECT_EQ(box.caption, "Corvinel");
    EXPECT_EQ(box.owner, state->mainWindow);
    EXPECT_EQ(box.text, "Not in the library image: 1 file under '" + music.Path() + "' that could not be read.\n\n" +
                            locked + "\n    " + SkippedReason(ERROR_SHARING_VIOLATION) + "\n");
    EXPECT_EQ(StatusText(0), "1 file could not be read (see library.log)");
}

// A music directory that goes away during the update (here an unmounted
// volume's empty mount point left in its place) ends it as failed: the
// image, its ticks and LastUpdated stay, and the box says why.
TEST_F(UpdateWorkerTest, AMusicDirectoryThatGoesAwayKeepsTheLibraryAndSaysSo) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    state->settings.LastUpdated = 1234;
    ScratchDir music;
    for (int i = 0; i < 300; ++i) CopyInto(music, {{"mp3_id3v1.mp3", "t" + std::to_string(i) + ".mp3"}});
    const fs::path away = music.root.string() + "-away";
    StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
    watch.actAt = "Number of files in directory 300";  // listed, none read yet
    watch.act = [&] {
        fs::rename(music.root, away);
        fs::create_directory(music.root);
    };
    BrowserAnswer browser;
    RunUpdate(music.Path());
    fs::remove(music.root);
    fs::rename(away, music.root);
    ASSERT_EQ(state->image.tunes.size(), 1u);
    EXPECT_EQ(state->image.tunes.front().path, "C:\\music\\old.mp3");
    EXPECT_EQ(state->settings.LastUpdated, 1234u);
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 1");
    ASSERT_EQ(boxes->Seen().size(), 1u) << "no offer to browse besides";
    EXPECT_EQ(boxes->Seen()[0].owner, state->mainWindow);
    EXPECT_EQ(boxes->Seen()[0].text.rfind("The music directory '" + music.Path() + "' could no longer be read", 0), 0u)
        << boxes->Seen()[0].text;
    EXPECT_EQ(StatusText(0), kDirectoryGoneStatusText);
    EXPECT_EQ(browser.opened, 0);
}

const std::vector<SampleTune> kTwoGenres = {{"a", "Ann", "Rock", nullptr},
                                          {"b", "Bob", "Rock", nullptr},
                                          {"c", "Cid", "Jazz", nullptr},
                                          {"d", "Cid", "Jazz", nullptr},
                                          {"e", "Cid", "Jazz", nullptr}};

// Ticks changed while the worker reads are the ones its lists carry over.
TEST_F(UpdateWorkerTest, TicksChangedWhileAnUpdateRunsAreCarriedOver) {
    CreateShell();
    state->settings.LogLibrary = 0;
    state->settings.MaintainSelections = 1;
    ScratchDir music;
    MakeCollection(music);
    RunUpdate(music.Path());
    ASSERT_EQ(Column(Genres(), 1), (Texts{"Jazz", "Unknown", "Rock"}));

    StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
    watch.actAt = "Processed 1 / 5";
    watch.act = [&] {
        ClickBox(Tunes(), RowOf(Tunes(), 2, "Gamma"));  // the Rock tune
        ClickBox(Genres(), RowOf(Genres(), 1, "Jazz"));
    };
    Click(IDC_UPDATE_LIBRARY);
    WaitForWorker();
    ASSERT_TRUE(watch.Saw("Done"));

    ASSERT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(state->image.manualSelections.front()->Artist(), "Gamma");
    EXPECT_EQ(FindEntry(state->image.genres, "Jazz")->ticked, 0);
    EXPECT_FALSE(RowBoxTicked(Genres(), RowOf(Genres(), 1, "Jazz")));
    EXPECT_EQ(Column(Tunes(), 6), (Texts{"Unknown", "Rock"}));
    EXPECT_TRUE(RowBoxTicked(Tunes(), RowOf(Tunes(), 2, "Gamma")));
}

// The update turns its controls off, the one with the focus among them; as
// it ends, the focus comes back to that control, or to the tunes list when
// the control stays off, and the keyboard works at once.
TEST_F(UpdateWorkerTest, TheFocusComesBackWhenTheUpdateEnds) {
    CreateShell(kOldImage);
    state->settings.LogLibrary = 0;
    ScratchDir music;
    MakeCollection(music);
    SetItemText(IDC_MUSIC_DIRECTORY, music.Path());
    auto press = [&](HWND control, UINT vk) {  // through the program's own loop
        UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
        PostMessageA(control, WM_KEYDOWN, vk, MAKELPARAM(1, scan));
        PostMessageA(control, WM_KEYUP, vk, MAKELPARAM(1, scan | KF_UP | KF_REPEAT));
    };

    // The space bar on "Update Library Image": the button has it back.
    SetFocus(Item(IDC_UPDATE_LIBRARY));
    StatusWatch watch(state->statusBar.statusWindow, Panel(), state->mainWindow);
    press(Item(IDC_UPDATE_LIBRARY), VK_SPACE);
    Pump();
    WaitForWorker();
    ASSERT_TRUE(watch.Saw("Done"));
    ASSERT_TRUE(watch.updateDisabledAtStart);
    EXPECT_EQ(GetFocus(), Item(IDC_UPDATE_LIBRARY));
    press(GetFocus(), VK_TAB);  // and Tab goes on from there
    Pump();
    EXPECT_EQ(GetFocus(), GetNextDlgTabItem(Panel(), Item(IDC_UPDATE_LIBRARY), FALSE));
    EXPECT_NE(GetFocus(), Item(IDC_UPDATE_LIBRARY));

    // Generate had it, and the limit was emptied meanwhile: Generate stays
    // off, so the tunes list takes the focus.
    ASSERT_TRUE(IsWindowEnabled(Item(IDC_GENERATE)));
    SetFocus(Item(IDC_GENERATE));
    watch.actAt = "Processed 1 / 5";
    watch.act = [&] { SetDlgItemTextA(Panel(), IDC_LIMIT, "0"); };
    PostMessageA(Panel(), WM_COMMAND, MAKEWPARAM(IDC_UPDATE_LIBRARY, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_UPDATE_LIBRARY)));  // as the reminder's Yes starts it
    Pump();
    WaitForWorker();
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_GENERATE)));
    EXPECT_EQ(GetFocus(), Tunes());

    // Another window was activated meanwhile: the update takes nothing from
    // it, and the control has the focus once the main window is active again.
    SetDlgItemTextA(Panel(), IDC_LIMIT, "3");
    Pump();
    SetFocus(Item(IDC_UPDATE_LIBRARY));
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    watch.act = [&] {
        ShowWindow(other, SW_SHOW);
        SetActiveWindow(other);
    };
    press(Item(IDC_UPDATE_LIBRARY), VK_SPACE);
    Pump();
    WaitForWorker();
    EXPECT_EQ(GetActiveWindow(), other);
    SetActiveWindow(state->mainWindow);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_UPDATE_LIBRARY));
    DestroyWindow(other);
}

// The worker reads lists of its own, so the boxes and the headers keep
// working while it runs; a drop waits, as the update's lists would replace it.
TEST_F(UpdateWorkerTest, BoxesAndHeadersWorkWhileAnUpdateRunsAndDropsWait) {
    CreateShell(kTwoGenres);
    {
        StandInWorker worker;
        state->workerThread = worker.Handle();
        ClickBox(Tunes(), 0);
        EXPECT_TRUE(RowBoxTicked(Tunes(), 0));
        EXPECT_EQ(state->image.manualSelections.size(), 1u);
        ClickBox(Genres(), RowOf(Genres(), 1, "Rock"));
        EXPECT_EQ(FindEntry(state->image.genres, "Rock")->ticked, 0);
        EXPECT_EQ(RowCount(Tunes()), 3);
        ClickHeader(Tunes(), 1);
        ClickHeader(Tunes(), 1);  // title ascending
        EXPECT_EQ(Column(Tunes(), 1), (Texts{"c", "d", "e"}));
        Drop({Data("mp3_id3v1.mp3")});
        EXPECT_EQ(state->image.tunes.size(), 5u);
        EXPECT_EQ(RowCount(Tunes()), 3);
        worker.Finish();
        state->workerThread = nullptr;
    }
    Drop({Data("mp3_id3v1.mp3")});
    EXPECT_EQ(state->image.tunes.size(), 6u);
}

TEST_F(UpdateWorkerTest, ADropAddsTunesAndKeepsTheGenreColumnInStep) {
    CreateShell(kTwoGenres);
    // Rock's two tunes fold into the aggregate.
    RowChanges folded;
    AggregationEffects(state->image, state->rows, state->settings, folded).aggregateGenres(1, 2, "Aggregate");
    ShowRowChanges(*state, folded);
    Pump();
    ASSERT_EQ(Column(Genres(), 1), (Texts{"Jazz", "Aggregate"}));
    ASSERT_EQ(CellText(Tunes(), RowOf(Tunes(), 1, "a"), 6), "Aggregate");

    // A third Rock tune (an ID3v1 genre 17) takes Rock out of the aggregate,
    // which is left empty; a text file and a folder are passed over.
    ScratchDir folder;
    CopyInto(folder, {{"wma_mp4\\notes.txt", "notes.txt"}});
    Drop({Data("mp3_id3v1.mp3"), folder.File("notes.txt"), folder.Path()});
    EXPECT_EQ(state->image.tunes.size(), 6u);
    EXPECT_EQ(Column(Genres(), 1), (Texts{"Jazz", "Rock"}));
    EXPECT_EQ(Column(Genres(), 2), (Texts{"3", "3"}));
    EXPECT_TRUE(state->image.aggregateMembers.empty());
    EXPECT_EQ(CellText(Tunes(), RowOf(Tunes(), 1, "a"), 6), "Rock");
    int dropped = RowOf(Tunes(), 2, "Gamma");
    ASSERT_GE(dropped, 0);
    EXPECT_EQ(CellText(Tunes(), dropped, 6), "Rock");
    EXPECT_EQ(RowOf(Artists(), 1, "Gamma") >= 0, true);
    EXPECT_EQ(StatusText(0), "Done");
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 6");
    EXPECT_EQ(StatusText(3), "Total Artists Found: 4 ");

    // The same file again is a second tune.
    Drop({Data("mp3_id3v1.mp3")});
    EXPECT_EQ(state->image.tunes.size(), 7u);
    EXPECT_EQ(Column(Genres(), 1), (Texts{"Rock", "Jazz"}));
    EXPECT_EQ(Column(Artists(), 2)[static_cast<std::size_t>(RowOf(Artists(), 1, "Gamma"))], "2");
}

TEST_F(UpdateWorkerTest, ADroppedFileGoesToTheReaderOfItsKindFirst) {
    CreateShell(kTwoGenres);
    // A FLAC file with an ID3v1 tail, which the MP3 reader would also take
    // (and read the genre byte 17 as "Rock"); the FLAC reader keeps "17".
    Drop({Data("flac_id3v1.flac")});
    ASSERT_EQ(state->image.tunes.size(), 6u);
    const TuneRecord& dropped = state->image.tunes.back();
    EXPECT_EQ(dropped.type, kAudioFlac);
    EXPECT_EQ(dropped.Genre().value_or("<none>"), "17");
    int row = RowOf(Tunes(), 1, "Beta");
    ASSERT_GE(row, 0);
    EXPECT_EQ(CellText(Tunes(), row, 6), "17");
}

// Files tagged by today's taggers: with the setting on, the lists show their
// titles, artists, albums and genres in the ANSI code page; switching it on
// after an update has the next update read every file again.
Texts Sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(UpdateWorkerTest, CurrentTagFormsReachTheListsAfterASwitch) {
    CreateShell(kOldImage);
    Settings& s = state->settings;
    s.LogLibrary = 0;
    ScratchDir music;
    CopyInto(music, {{"current\\v24_utf8.mp3", "a.mp3"},
                     {"current\\album.flac", "b.flac"},
                     {"current\\album.ogg", "c.ogg"},
                     {"current\\gen.m4a", "d.m4a"}});
    RunUpdate(music.Path());
    ASSERT_EQ(RowCount(Tunes()), 4);
    EXPECT_EQ(Sorted(Column(Genres(), 1)), (Texts{"Jazz", "Unknown"}));
    EXPECT_EQ(Column(Artists(), 1), (Texts{"Zo\xC3\xAB"}));
    EXPECT_EQ(CellText(Tunes(), RowOf(Tunes(), 1, "a"), 2), "");
    EXPECT_EQ(s.ImageReadModernTags, 0u);

    s.ReadModernTags = 1;
    RunUpdate(music.Path());
    EXPECT_EQ(s.ImageReadModernTags, 1u);
    const int mp3 = RowOf(Tunes(), 1, "Caf\xE9 D\xE9j\xE0 Vu");
    ASSERT_GE(mp3, 0);
    EXPECT_EQ(CellText(Tunes(), mp3, 2), "Zo\xEB \xC5ngstr\xF6m");
    EXPECT_EQ(CellText(Tunes(), mp3, 3), "\x8Cuvres \x80");
    EXPECT_EQ(CellText(Tunes(), mp3, 4), "2021");
    EXPECT_EQ(CellText(Tunes(), mp3, 6), "Rock");
    EXPECT_EQ(Sorted(Column(Tunes(), 3)), (Texts{"\x8Cuvres \x80", "\xC5lbum", "\xC5lbum", "\xC5lbum"}));
    EXPECT_EQ(Sorted(Column(Genres(), 1)), (Texts{"Bossa Nova", "Jazz", "Rock"}));
    EXPECT_EQ(Column(Artists(), 1), (Texts{"Zo\xEB", "Zo\xEB \xC5ngstr\xF6m"}));
}

}  // namespace
}  // namespace testing_support
