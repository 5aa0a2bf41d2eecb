// The real options sheet driven from inside its modal loop: nothing applied
// on an untouched OK, aggregation switched on with a new size and label in
// one go, and the size unit switches reaching the panel.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <utility>

#include "dialog_driver.h"
#include "layout_check.h"
#include "platform/platform.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

// Control id of the sheet's Apply button. Its enabled state tells whether the sheet counts any
// page as changed.
constexpr int kApplyButton = 0x3021;

// Rock has three tunes, Jazz two and Polka one. With an aggregate size of 2, Jazz and Polka fold
// and Rock stays; with size 1, Polka alone folds.
const std::vector<SampleTune> kLibrary = {
    {"a", "Ann", "Rock", nullptr}, {"b", "Ann", "Rock", nullptr}, {"c", "Bob", "Rock", nullptr},
    {"d", "Bob", "Jazz", nullptr}, {"e", "Cy", "Jazz", nullptr},  {"f", "Cy", "Polka", nullptr},
};

// Gives the page on show at the time of the call, so a step that follows a page change must ask
// again instead of keeping an older handle.
HWND Page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

// Reads up to 299 characters; longer text is cut to leave room for the terminator.
std::string Text(HWND page, int id) {
    char text[300] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// The press is posted, not sent: the sheet handles it after the running step has returned to the
// message loop.
void PressOk(HWND sheet) { PropSheet_PressButton(sheet, PSBTN_OK); }

// A click of the mouse on the square of a check box or radio button, so that
// the button's own hit testing and capture run.
void ClickWithMouse(HWND page, int id) {
    HWND button = GetDlgItem(page, id);
    RECT r{};
    GetClientRect(button, &r);
    // Client coordinates start at 0, so a button 200 wide and 16 high is hit at (5, 8), on the
    // square at its left end and not on the label.
    LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The click takes effect on the release, and it counts because the press before it gave the
    // button the capture. Both messages must go to the same point, in this order.
    SendMessageA(button, WM_LBUTTONUP, 0, at);
}

// Replaces an edit's text by typing: all of it selected, then the characters
// posted to the sheet's own message loop.
void Type(HWND page, int id, const std::string& text) {
    HWND edit = GetDlgItem(page, id);
    SetFocus(edit);
    // With everything selected, the first character typed replaces the old text and the rest are
    // added after it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Posted characters arrive after the step returns, so their effect can be read in the next
    // step at the earliest. The cast keeps a character above 0x7F from being sign-extended into a
    // huge code.
    for (char c : text) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

std::string WindowText(HWND page, int id) {
    char text[300] = {};
    GetWindowTextA(GetDlgItem(page, id), text, sizeof text);
    return text;
}

// Zero-based index of the sheet's third page, used for its tab as well.
constexpr int kMorePlaylistPage = 2;

// A click of the mouse on the sheet's tab of `index`.
void ClickTab(HWND sheet, int index) {
    HWND tabs = PropSheet_GetTabControl(sheet);
    RECT r{};
    // The rectangle is in the tab control's own client coordinates, which mouse messages use too,
    // so no mapping is needed. A tab from x 120 to 200 is clicked at 160.
    TabCtrl_GetItemRect(tabs, index, &r);
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tabs, WM_LBUTTONUP, 0, at);
}

// Stores known settings before each test. The test body then calls CreateShell, so the shell
// starts from these values, and RunSheet opens the sheet on that shell.
class OptionsSheet : public ShellTest {
protected:
    // The settings these tests start from, whatever an earlier run stored.
    void SetUp() override {
        const std::pair<const char*, std::uint32_t> numbers[] = {
            {"EnableAggregation", 0}, {"AggregateSize", 2}, {"NumberOfDays", 7}};
        // The length of 4 matches the std::uint32_t values in the table.
        for (auto [name, value] : numbers) platform::RegistryWrite(kSettingsKey, name, platform::RegType::Dword, &value, 4);
        std::string label = "Aggregate";
        // The length is that of the characters without a terminator, 9 for this label.
        platform::RegistryWrite(kSettingsKey, "DefaultAggregateName", platform::RegType::String, label.data(),
                                static_cast<std::uint32_t>(label.size()));
    }
    // Shows the sheet with `steps` run on it; the last step must close it.
    void RunSheet(std::vector<DialogDriver::Step> steps) {
        // The driver has to exist before ShowOptions, which does not return until the sheet
        // closes; the steps run from inside that call. They may therefore capture the test's
        // locals by reference, and the test checks those locals afterwards.
        DialogDriver driver("Corvinel Options", std::move(steps));
        ShowOptions(*state);
        EXPECT_TRUE(driver.Finished());
        Pump();
    }
};

TEST_F(OptionsSheet, UntouchedOkAppliesNothing) {
    CreateShell(kLibrary);
    const std::string totals = StatusText(2);
    bool applyEnabled = true;
    std::string days, label;
    POINT sheetCentre{}, panelCentre{};
    LONG exStyle = 0;
    // One step does all the reading, because the page and its controls are gone once the sheet has
    // closed. The values are copied to locals and compared below.
    RunSheet({[&](HWND sheet) {
                  HWND page = Page(sheet);
                  days = Text(page, IDC_NUMBER_OF_DAYS);
                  label = Text(page, IDC_AGGREGATE_NAME);
                  applyEnabled = IsWindowEnabled(GetDlgItem(sheet, kApplyButton)) != FALSE;
                  exStyle = GetWindowLongA(sheet, GWL_EXSTYLE);
                  RECT s{}, p{};
                  GetWindowRect(sheet, &s);
                  GetWindowRect(Panel(), &p);
                  sheetCentre = {(s.left + s.right) / 2, (s.top + s.bottom) / 2};
                  panelCentre = {(p.left + p.right) / 2, (p.top + p.bottom) / 2};
                  // Behind the page's back: an applying page would undo both.
                  state->settings.NumberOfDays = 99;
                  // Set in the settings alone, without folding the library, so the checks below
                  // can tell a skipped apply from one that ran.
                  state->settings.EnableAggregation = 1;
                  PressOk(sheet);
              }});
    EXPECT_EQ(days, "7");
    EXPECT_EQ(label, "Aggregate");
    EXPECT_FALSE(applyEnabled);
    EXPECT_FALSE(exStyle & WS_EX_CONTEXTHELP);
    // One pixel of slack covers the integer halving when the sheet and the panel differ in odd and
    // even sizes.
    EXPECT_NEAR(sheetCentre.x, panelCentre.x, 1);
    EXPECT_NEAR(sheetCentre.y, panelCentre.y, 1);
    EXPECT_EQ(state->settings.NumberOfDays, 99u);
    EXPECT_EQ(state->settings.EnableAggregation, 1u);
    // The flag now says 1, yet nothing was folded: an OK without edits must not rebuild the genres
    // from the settings.
    EXPECT_TRUE(state->image.aggregateMembers.empty());
    EXPECT_EQ(Column(GenresList(*state), 1), (std::vector<std::string>{"Rock", "Jazz", "Polka"}));
    EXPECT_EQ(StatusText(2), totals);
}

TEST_F(OptionsSheet, AggregationOnWithSizeAndLabelFoldsOnce) {
    CreateShell(kLibrary);
    bool applyEnabled = false;
    // The three edits are made in one step and applied by a single OK. The Apply button is read in
    // a second step, after the sheet has had a chance to handle the edits.
    RunSheet({[&](HWND sheet) {
                  HWND page = Page(sheet);
                  ClickDialogButton(page, IDC_ENABLE_AGGREGATION);
                  SetDlgItemTextA(page, IDC_AGGREGATE_SIZE, "2");
                  SetDlgItemTextA(page, IDC_AGGREGATE_NAME, "Few");
              },
              [&](HWND sheet) {
                  applyEnabled = IsWindowEnabled(GetDlgItem(sheet, kApplyButton)) != FALSE;
                  PressOk(sheet);
              }});
    EXPECT_TRUE(applyEnabled);
    EXPECT_EQ(state->settings.EnableAggregation, 1u);
    EXPECT_EQ(state->settings.AggregateSize, 2u);
    EXPECT_EQ(state->settings.DefaultAggregateName, "Few");
    EXPECT_EQ(Column(GenresList(*state), 1), (std::vector<std::string>{"Rock", "Few"}));
    // Rock keeps its 3 tunes, and the aggregate shows the sum of its members, 2 for Jazz and 1 for
    // Polka.
    EXPECT_EQ(Column(GenresList(*state), 2), (std::vector<std::string>{"3", "3"}));
    std::vector<std::string> members;
    for (const IndexEntry& e : state->image.aggregateMembers) members.push_back(e.name);
    // The folded genres keep their own names here, while the tune list below shows the label in
    // their place.
    EXPECT_EQ(members, (std::vector<std::string>{"Jazz", "Polka"}));
    EXPECT_EQ(Column(TunesList(*state), 6), (std::vector<std::string>{"Rock", "Rock", "Rock", "Few", "Few", "Few"}));
    // The aggregate counts as one genre, so three become two.
    EXPECT_EQ(StatusText(2), "Total Genres Found: 2 ");
}

// A field that belongs to a check box, with its label, is on only while the
// box is ticked: as the page opens and after each click on the box, a real
// mouse click at the box's place.
TEST_F(OptionsSheet, FieldsFollowTheirBoxes) {
    CreateShell(kLibrary);
    // Pairs each box with the controls that must follow it. Both the clicks and the checks walk
    // this table, so a new pair needs just a new row.
    const struct {
        int box;
        std::vector<int> fields;
    } boxes[] = {{IDC_UPDATE_REMINDER, {IDC_NUMBER_OF_DAYS, 1111, 1112}},
                 {IDC_ENABLE_AGGREGATION, {IDC_AGGREGATE_SIZE, IDC_AGGREGATE_NAME, 1114, 1115}},
                 {IDC_UPDATED_VERSION, {IDC_VERSION_DAYS, 1117, 1118}}};
    auto click = [](HWND control) {
        RECT r{};
        GetClientRect(control, &r);
        // The client area starts at 0, so half of right and bottom is the centre: a box 120 by 10
        // is clicked at (60, 5).
        LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(control, WM_LBUTTONUP, 0, at);
    };
    // Mismatches are collected as text, so one run reports all of them after the sheet has closed.
    std::vector<std::string> wrong;
    auto check = [&](HWND page, const char* when) {
        for (const auto& b : boxes) {
            // The fields are compared with the box's present state, not with a fixed one, so the
            // test does not depend on which boxes are ticked when the page opens.
            const bool ticked = IsDlgButtonChecked(page, b.box) == BST_CHECKED;
            for (int field : b.fields)
                if ((IsWindowEnabled(GetDlgItem(page, field)) != FALSE) != ticked)
                    wrong.push_back(std::string(when) + ": control " + std::to_string(field));
        }
    };
    bool defaultNameOn = false;
    RunSheet({[&](HWND sheet) {
                  HWND page = Page(sheet);
                  check(page, "opened");
                  for (const auto& b : boxes) {
                      const UINT before = IsDlgButtonChecked(page, b.box);
                      click(GetDlgItem(page, b.box));
                      // A click that missed would leave box and fields in agreement and pass the
                      // check below, so the box itself must be seen to change.
                      if (IsDlgButtonChecked(page, b.box) == before) wrong.push_back("box " + std::to_string(b.box));
                  }
                  check(page, "clicked once");
              },
              [&](HWND sheet) {
                  HWND page = Page(sheet);
                  // The second click returns each box to its opening state, so every box has been
                  // checked both ticked and unticked.
                  for (const auto& b : boxes) click(GetDlgItem(page, b.box));
                  check(page, "clicked twice");
                  PropSheet_SetCurSel(sheet, nullptr, 1);
              },
              [&](HWND sheet) {
                  // The default name is the name whether the prompt is on or off.
                  HWND page = Page(sheet);
                  defaultNameOn = IsWindowEnabled(GetDlgItem(page, IDC_DEFAULT_PLAYLIST)) != FALSE;
                  // Cancel closes the sheet without applying the clicks made on the first page.
                  PropSheet_PressButton(sheet, PSBTN_CANCEL);
              }});
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_TRUE(defaultNameOn);
}

TEST_F(OptionsSheet, AggregationOffReturnsTheMembers) {
    CreateShell(kLibrary);
    // The same step serves both visits: the first click turns aggregation on with the stored size
    // 2 and label, the second turns it off.
    auto toggle = [](HWND sheet) {
        ClickDialogButton(Page(sheet), IDC_ENABLE_AGGREGATION);
        PressOk(sheet);
    };
    RunSheet({toggle});
    // Stops the test here if nothing was folded, since unfolding would then prove nothing.
    ASSERT_EQ(Column(GenresList(*state), 1), (std::vector<std::string>{"Rock", "Aggregate"}));
    RunSheet({toggle});
    EXPECT_EQ(state->settings.EnableAggregation, 0u);
    EXPECT_TRUE(state->image.aggregateMembers.empty());
    EXPECT_EQ(Column(GenresList(*state), 1), (std::vector<std::string>{"Rock", "Jazz", "Polka"}));
    // The tunes show their own genres again, so folding must not lose the original names.
    EXPECT_EQ(Column(TunesList(*state), 6),
              (std::vector<std::string>{"Rock", "Rock", "Rock", "Jazz", "Jazz", "Polka"}));
    EXPECT_EQ(StatusText(2), "Total Genres Found: 3 ");
}

// Each genre box says whether its tunes are listed, whatever the sheet changes.
TEST_F(OptionsSheet, GenresLeavingAnUntickedAggregateStayUnticked) {
    CreateShell(kLibrary);
    // Opens the sheet, makes the changes asked for and presses OK. A box of 0 clicks nothing, and
    // a null size leaves the size field as it is.
    auto apply = [this](int box, const char* size) {
        RunSheet({[box, size](HWND sheet) {
            HWND page = Page(sheet);
            if (box) ClickDialogButton(page, box);
            if (size) SetDlgItemTextA(page, IDC_AGGREGATE_SIZE, size);
            PressOk(sheet);
        }});
    };
    apply(IDC_ENABLE_AGGREGATION, "2");
    HWND genres = GenresList(*state);
    HWND tunes = TunesList(*state);
    ASSERT_EQ(Column(genres, 1), (std::vector<std::string>{"Rock", "Aggregate"}));
    // Unticking the aggregate hides its three tunes, which leaves the three Rock ones in the list.
    ClickBox(genres, RowOf(genres, 1, "Aggregate"));
    ASSERT_EQ(Column(tunes, 6), (std::vector<std::string>(3, "Rock")));

    // Jazz has 2 tunes, more than the new size 1, so it gets a row of its own; Polka with 1 stays
    // folded. Both rows must keep the unticked state of the old aggregate.
    apply(0, "1");  // Jazz leaves the aggregate
    ASSERT_EQ(Column(genres, 1), (std::vector<std::string>{"Rock", "Jazz", "Aggregate"}));
    EXPECT_FALSE(RowBoxTicked(genres, RowOf(genres, 1, "Jazz")));
    EXPECT_FALSE(RowBoxTicked(genres, RowOf(genres, 1, "Aggregate")));
    EXPECT_EQ(Column(tunes, 6), (std::vector<std::string>(3, "Rock")));

    apply(IDC_ENABLE_AGGREGATION, nullptr);  // off: Polka comes back as the aggregate was
    ASSERT_EQ(Column(genres, 1), (std::vector<std::string>{"Rock", "Jazz", "Polka"}));
    EXPECT_FALSE(RowBoxTicked(genres, RowOf(genres, 1, "Polka")));
    EXPECT_EQ(Column(tunes, 6), (std::vector<std::string>(3, "Rock")));

    // Ticking Jazz lists its tunes; folding it into a new aggregate keeps them.
    ClickBox(genres, RowOf(genres, 1, "Jazz"));
    apply(IDC_ENABLE_AGGREGATION, "2");
    // Jazz was ticked and Polka was not, and one ticked member is enough to tick the aggregate.
    // Polka's tune, hidden until now, is therefore listed along with the two of Jazz.
    EXPECT_TRUE(RowBoxTicked(genres, RowOf(genres, 1, "Aggregate")));
    EXPECT_EQ(Column(tunes, 6), (std::vector<std::string>{"Rock", "Rock", "Rock", "Aggregate", "Aggregate",
                                                            "Aggregate"}));
}

// One unit switch and what it must lead to: the limit and unit shown on the panel, the limit in
// bytes and whether Generate is enabled.
struct UnitCase {
    // Also the expected SizeMode, since the setting holds the id of the chosen button.
    int button;
    const char* shown;
    const char* unit;
    std::uint64_t maxSize;
    bool generate;
};

TEST_F(OptionsSheet, SizeUnitSwitchesReachThePanelInSizeMode) {
    // Both cases start from 100 MB, 104857600 bytes. In KB that is 104857600 / 1024 = 102400 and
    // the byte limit stays the same. In GB it is about 0.1, which becomes 1, and the limit itself
    // rises to 1073741824 bytes.
    const std::vector<UnitCase> cases = {
        {IDC_SIZE_KB, "102400", "KB", 104857600, true},
        // The nearest whole gigabyte, never 0 for a limit that was not 0.
        {IDC_SIZE_GB, "1", "GB", 1073741824, true},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.unit);
        CreateShell(kLibrary);
        // Set in each pass, so that it starts from megabytes whatever unit the pass before chose.
        state->settings.SizeMode = kSizeModeMegabytes;
        state->settings.MaxSize = 104857600;
        // Clicked after the settings are in place, so that the panel shows the limit from them:
        // 104857600 / 1048576 = 100.
        Click(IDC_MODE_SIZE);
        ASSERT_EQ(ItemText(IDC_LIMIT), "100");
        ASSERT_EQ(ItemText(IDC_LIMIT_UNIT), "MB");
        // Page change, button and OK are separate steps, so the sheet's message loop runs between
        // them and the second step finds the new page.
        RunSheet({[](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); },
                  [&](HWND sheet) { ClickDialogButton(Page(sheet), c.button); },
                  [](HWND sheet) { PressOk(sheet); }});
        EXPECT_EQ(state->settings.SizeMode, static_cast<std::uint32_t>(c.button));
        EXPECT_EQ(ItemText(IDC_LIMIT), c.shown);
        EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), c.unit);
        EXPECT_EQ(state->settings.MaxSize, c.maxSize);
        EXPECT_EQ(IsWindowEnabled(Item(IDC_GENERATE)) != FALSE, c.generate);
        // Ends this pass's shell before the next CreateShell. The test framework calls TearDown
        // once more at the end, so it has to bear a repeated call.
        TearDown();
    }
}

TEST_F(OptionsSheet, AppliedValuesStayAfterCancel) {
    CreateShell(kLibrary);
    state->settings.PlaylistMode = kPlaylistModeSongs;
    // In songs mode the panel's limit is a number of songs, so a new size unit must change the
    // setting and leave the panel's unit alone.
    Click(IDC_MODE_SONGS);
    std::string shownUnit;
    RunSheet({[](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); },
              [&](HWND sheet) {
                  HWND page = Page(sheet);
                  ClickDialogButton(page, IDC_SIZE_BYTES);
                  ClickDialogButton(page, IDC_PROMPT_FOR_PLAYLIST);
                  SetDlgItemTextA(page, IDC_DEFAULT_PLAYLIST, "");
                  // Apply stores the edits and keeps the sheet open, which lets the next step make
                  // a further edit and cancel it.
                  PropSheet_PressButton(sheet, PSBTN_APPLYNOW);
              },
              [&](HWND sheet) {
                  SetDlgItemTextA(Page(sheet), IDC_DEFAULT_PLAYLIST, "Never.m3u");
                  PropSheet_PressButton(sheet, PSBTN_CANCEL);
              }});
    EXPECT_EQ(state->settings.SizeMode, kSizeModeBytes);
    EXPECT_EQ(state->settings.PromptForPlaylist, 0u);
    // An empty name is stored as it is, and the name typed after Apply is dropped by Cancel.
    EXPECT_EQ(state->settings.DefaultPlaylist, "");
    EXPECT_EQ(ItemText(IDC_LIMIT_UNIT), "Songs");  // songs mode: only SizeMode changed
}

TEST_F(OptionsSheet, CurrentTagFormsBoxEditsTheSetting) {
    CreateShell(kLibrary);
    state->settings.ReadModernTags = 0;
    bool shownChecked = true;
    RECT box{}, page{};
    // Notes the state before clicking, so each visit reports what the setting made the page show
    // and then flips it.
    auto toggle = [&](HWND sheet) {
        HWND p = Page(sheet);
        shownChecked = IsDlgButtonChecked(p, IDC_READ_MODERN_TAGS) == BST_CHECKED;
        GetWindowRect(GetDlgItem(p, IDC_READ_MODERN_TAGS), &box);
        GetClientRect(p, &page);
        // GetWindowRect gives screen coordinates and GetClientRect the page's own. Mapping the two
        // corners as two points puts both rectangles in the same system, so their bottoms can be
        // compared.
        MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&box), 2);
        ClickDialogButton(p, IDC_READ_MODERN_TAGS);
        PressOk(sheet);
    };
    RunSheet({toggle});
    EXPECT_FALSE(shownChecked);
    EXPECT_EQ(state->settings.ReadModernTags, 1u);
    EXPECT_EQ(state->settings.ImageReadModernTags, 0u);  // the image is read again at the next update
    // A control missing from the page would leave the rectangle with no width.
    EXPECT_GT(box.right - box.left, 0);
    EXPECT_LE(box.bottom, page.bottom);  // the page makes room for it
    RunSheet({toggle});
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(state->settings.ReadModernTags, 0u);
}

// The third page's boxes, clicked and typed into as a hand does, edit the
// eight settings; a second visit shows them and clicks them off again.
TEST_F(OptionsSheet, MorePlaylistOptionsEditTheirSettings) {
    CreateShell(kLibrary);
    Settings& s = state->settings;
    // With everything off at the start, one click on each box must give 1, and any value left at 0
    // points to its own control.
    s.FitLimit = s.SpreadArtists = s.MaxPerArtist = s.AvoidRecent = 0;
    s.ExtendedM3U = s.ForwardSlashes = s.DeviceNames = 0;
    s.RelativeTo = kRelativeToMusicDirectory;
    const int boxes[] = {IDC_FIT_LIMIT, IDC_SPREAD_ARTISTS, IDC_EXTENDED_M3U, IDC_FORWARD_SLASHES, IDC_DEVICE_NAMES};
    std::string caption;
    std::vector<std::string> labels, faults;
    bool musicSelected = false, applyEnabled = false;
    RunSheet({[](HWND sheet) { ClickTab(sheet, kMorePlaylistPage); },
              [&](HWND sheet) {
                  HWND page = Page(sheet);
                  TCITEMA tab{};
                  char text[64] = {};
                  tab.mask = TCIF_TEXT;
                  tab.pszText = text;
                  tab.cchTextMax = sizeof text;
                  TabCtrl_GetItem(PropSheet_GetTabControl(sheet), kMorePlaylistPage, &tab);
                  caption = text;
                  // The order counts: labels are checked by position below, where 0 is the size
                  // limit box and 4 the playlist folder button.
                  for (int id : {IDC_FIT_LIMIT, IDC_SPREAD_ARTISTS, IDC_EXTENDED_M3U, IDC_RELATIVE_TO_MUSIC,
                                 IDC_RELATIVE_TO_PLAYLIST, IDC_FORWARD_SLASHES, IDC_DEVICE_NAMES})
                      labels.push_back(WindowText(page, id));
                  faults = LayoutFaults(page, state->dpi);
                  // Read before the clicks, because choosing the playlist folder clears this
                  // button.
                  musicSelected = IsDlgButtonChecked(page, IDC_RELATIVE_TO_MUSIC) == BST_CHECKED;
                  for (int id : boxes) ClickWithMouse(page, id);
                  ClickWithMouse(page, IDC_RELATIVE_TO_PLAYLIST);
                  Type(page, IDC_MAX_PER_ARTIST, "2");
                  Type(page, IDC_AVOID_RECENT, "3");
              },
              [&](HWND sheet) {
                  // The characters typed in the step before have reached their fields by now, so
                  // OK applies the numbers too.
                  applyEnabled = IsWindowEnabled(GetDlgItem(sheet, kApplyButton)) != FALSE;
                  PressOk(sheet);
              }});
    EXPECT_EQ(caption, "More Playlist Options");
    EXPECT_EQ(labels[0], "Never go over the size or duration limit (songs that do not fit are passed over for "
                         "shorter ones)");
    EXPECT_EQ(labels[4], "the playlist's folder (the paths are found wherever the playlist is saved)");
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(musicSelected);
    EXPECT_TRUE(applyEnabled);
    // All eight settings are compared as one list, so a failure shows them side by side.
    EXPECT_EQ((std::vector<std::uint32_t>{s.FitLimit, s.SpreadArtists, s.ExtendedM3U, s.ForwardSlashes,
                                          s.DeviceNames, s.RelativeTo, s.MaxPerArtist, s.AvoidRecent}),
              (std::vector<std::uint32_t>{1, 1, 1, 1, 1, kRelativeToPlaylistFolder, 2, 3}));

    std::vector<bool> shownChecked;
    std::string shownMax, shownRecent;
    RunSheet({[](HWND sheet) { ClickTab(sheet, kMorePlaylistPage); },
              [&](HWND sheet) {
                  HWND page = Page(sheet);
                  // Read before this visit's clicks, to show that the page was filled from the
                  // settings stored by the first.
                  for (int id : boxes) shownChecked.push_back(IsDlgButtonChecked(page, id) == BST_CHECKED);
                  shownChecked.push_back(IsDlgButtonChecked(page, IDC_RELATIVE_TO_PLAYLIST) == BST_CHECKED);
                  shownMax = Text(page, IDC_MAX_PER_ARTIST);
                  shownRecent = Text(page, IDC_AVOID_RECENT);
                  for (int id : boxes) ClickWithMouse(page, id);
                  ClickWithMouse(page, IDC_RELATIVE_TO_MUSIC);
                  // The other number is not typed again, so it must keep its 3 while this one goes
                  // back to 0.
                  Type(page, IDC_MAX_PER_ARTIST, "0");
              },
              [](HWND sheet) { PressOk(sheet); }});
    // Five boxes and the playlist folder button make six.
    EXPECT_EQ(shownChecked, std::vector<bool>(6, true));
    EXPECT_EQ(shownMax, "2");
    EXPECT_EQ(shownRecent, "3");
    // The music directory chosen here is an answer: Generate will not ask.
    EXPECT_EQ((std::vector<std::uint32_t>{s.FitLimit, s.SpreadArtists, s.ExtendedM3U, s.ForwardSlashes,
                                          s.DeviceNames, s.RelativeTo, s.MaxPerArtist, s.AvoidRecent}),
              (std::vector<std::uint32_t>{0, 0, 0, 0, 0, kRelativeToMusicDirectoryKept, 0, 3}));
}

}  // namespace
}  // namespace testing_support
