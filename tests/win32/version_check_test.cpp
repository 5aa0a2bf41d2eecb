// The version check under Wine against real servers on loopback: Python's
// http.server serving the version file, and a small socket server for broken
// replies, both from tests/servers/version_servers.py, which the suite starts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "message_box_hook.h"
#include "test_support.h"
#include "update/update_texts.h"
#include "ui/win32/version_check.h"
#include "update_resource.h"

namespace {

// Runs CheckForUpdatedVersion against loopback servers that reply well, badly or not at all, and
// compares all it tells its caller. The servers start once for the suite and write their ports to
// a file, from which the tests look them up by name. During a check a Recorder collects the hook
// calls and a MessageBoxHook answers and records the boxes; the update notice is a dialog instead,
// read and answered by a timer callback. The last test needs no server and compares the running
// version with the one built in.
const char* const kConnectionErrorText =
    "The appliation could not connect to the Internet to get check for updated version.\n"
    "Please ensure you have a valid connection to the Internet prior to querying for\nan updated version.";

// A Linux path as Wine shows it ("Z:\a\b") back in Linux form.
std::string UnixPath(std::string path) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Z:\a\b" loses its drive and becomes "/a/b".
    if (path.rfind("Z:", 0) == 0) path.erase(0, 2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// What the check told the shell.
struct Recorder {
    std::vector<std::string> statusTexts;
    std::vector<bool> noticeAnswers;
    std::vector<std::uint64_t> stamps;
    std::vector<std::string> openedPages;

    VersionCheckHooks Hooks() {
        VersionCheckHooks hooks;
        // The lambdas capture nothing and get the recorder back as `self`, so it must stay in
        // place until the check returns.
        hooks.context = this;
        hooks.setStatusText = [](void* self, const std::string& text) {
            static_cast<Recorder*>(self)->statusTexts.push_back(text);
        };
        hooks.noticeAnswered = [](void* self, bool yes) { static_cast<Recorder*>(self)->noticeAnswers.push_back(yes); };
        hooks.versionRead = [](void* self, std::uint64_t now) { static_cast<Recorder*>(self)->stamps.push_back(now); };
        hooks.openPage = [](void* self, const std::string& url) {
            static_cast<Recorder*>(self)->openedPages.push_back(url);
        };
        return hooks;
    }
};

class VersionCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test programs running at the same time from reading each other's
        // ports.
        portFile_ = testing_support::TestDataDir() + "\\version_servers_" + std::to_string(GetCurrentProcessId());
        // A file left behind would end the wait below at once, with ports nobody serves any more.
        DeleteFileA(portFile_.c_str());
        // Wine starts the Linux program but gives no process handle; the
        // servers stop by themselves once the port file is gone.
        std::string command = "Z:\\usr\\bin\\python3 " + UnixPath(CORVINEL_SOURCE_DIR) +
                              "/tests/servers/version_servers.py " + UnixPath(portFile_);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Returning here leaves ports_ empty, so SetUp fails every test with its message.
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return;
        if (process.hThread) CloseHandle(process.hThread);
        if (process.hProcess) CloseHandle(process.hProcess);
        // Waits for the port file for at most 600 * 50 ms, 30 seconds; if it does not come, no
        // ports are read.
        for (int i = 0; i < 600 && GetFileAttributesA(portFile_.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
        // Each entry is a name and a port, parted by white space; reading stops at the first pair
        // that does not parse.
        std::istringstream lines(testing_support::ReadFileBytes(portFile_));
        std::string name;
        int port;
        while (lines >> name >> port) ports_[name] = static_cast<std::uint16_t>(port);
    }

    static void TearDownTestSuite() { DeleteFileA(portFile_.c_str()); }

    // A server added to the script or taken from it changes this count.
    void SetUp() override { ASSERT_EQ(ports_.size(), 12u) << "the loopback servers did not start"; }

    // at() throws for an unknown name instead of quietly adding port 0, as operator[] would.
    static UpdateServer Server(const std::string& name) { return {"127.0.0.1", ports_.at(name)}; }

    static inline std::string portFile_;
    static inline std::map<std::string, std::uint16_t> ports_;
};

struct CheckCase {
    const char* server;
    int answer;                             // the button pressed on every box
    std::vector<std::string> statusTexts;   // after "Checking for latest version"
    std::vector<std::string> boxTexts;
    bool stamped;                           // LastUpdatedVersion written
    bool pageOpened;
};

// These are quiet checks, with both flags false. A reply that holds no usable version changes only
// the status line, while a failed connection also shows a box. The time is stamped whenever a
// version was read, whether it is newer or not.
TEST_F(VersionCheck, AnswersEveryServerAsItShould) {
    const std::string newer = UpdateAvailableText({1, 4, 0, 3});
    const std::vector<CheckCase> cases = {
        {"newer", IDYES, {"Done"}, {newer}, true, true},
        {"newer", IDNO, {"Done"}, {newer}, true, false},
        {"equal", IDOK, {"Done"}, {UpToDateText({1, 4, 0, 2})}, true, false},
        {"older", IDOK, {"Done"}, {UpToDateText({1, 3, 9, 50})}, true, false},
        // The header and the body arrive half a second apart.
        {"split", IDOK, {"Done"}, {UpToDateText({1, 4, 0, 2})}, true, false},
        {"notfound", IDOK, {"Done"}, {}, false, false},
        {"nolength", IDOK, {"Content-Length not found", "Done"}, {}, false, false},
        {"badversion", IDOK, {"Failed to convert fields in version string (2)", "Done"}, {}, false, false},
        {"beyond", IDOK, {"Incomplete response body (7 of 4000 bytes)", "Done"}, {}, false, false},
        {"close", IDOK, {"No response to HTTP GET command", "Done"}, {}, false, false},
        {"silent", IDOK, {"Failure receiving response from 127.0.0.1 10060", "Done"}, {kConnectionErrorText}, false,
         false},
        {"refused", IDOK, {"Failure connecting socket 10061", "Done"}, {kConnectionErrorText}, false, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " answered " + std::to_string(c.answer));
        Recorder recorder;
        testing_support::MessageBoxHook hook(c.answer);
        // Taken before the check, so a stamp made during it cannot be smaller.
        std::uint64_t before = platform::SystemTimeAsFileTime();
        CheckForUpdatedVersion(nullptr, false, false, recorder.Hooks(), Server(c.server));

        // The opening text is the same for every server, so the table leaves it out.
        std::vector<std::string> expectedStatus{"Checking for latest version"};
        expectedStatus.insert(expectedStatus.end(), c.statusTexts.begin(), c.statusTexts.end());
        EXPECT_EQ(recorder.statusTexts, expectedStatus);
        std::vector<std::string> boxTexts;
        for (const auto& box : hook.Seen()) {
            EXPECT_EQ(box.caption, "Corvinel");
            boxTexts.push_back(box.text);
        }
        EXPECT_EQ(boxTexts, c.boxTexts);
        // Has to stop the test on a mismatch, as stamps[0] is read next.
        ASSERT_EQ(recorder.stamps.size(), c.stamped ? 1u : 0u);
        if (c.stamped) {
            EXPECT_GE(recorder.stamps[0], before);
        }
        std::vector<std::string> expectedPages;
        if (c.pageOpened) {
            // The page is on the host and port that were asked for the version; "newer" is fixed
            // here because no other server's case opens a page.
            expectedPages.push_back("http://127.0.0.1:" + std::to_string(ports_.at("newer")) +
                                    "/software/products.php");
        }
        EXPECT_EQ(recorder.openedPages, expectedPages);
        EXPECT_TRUE(recorder.noticeAnswers.empty());
    }
}

// The third argument marks the check as manual, and then a bad reply brings a box too. An HTTP
// error passes its status, 404, with an empty reason; the other failures pass their reason with
// status 0.
TEST_F(VersionCheck, AManualCheckSaysWhyItFailed) {
    // The same status texts as the quiet check at start-up; the boxes are new.
    const struct {
        const char* server;
        std::vector<std::string> boxTexts;
    } cases[] = {
        {"notfound", {CheckFailedText("127.0.0.1", "", 404)}},
        {"nolength", {CheckFailedText("127.0.0.1", "Content-Length not found", 0)}},
        {"beyond", {CheckFailedText("127.0.0.1", "Incomplete response body (7 of 4000 bytes)", 0)}},
        {"close", {CheckFailedText("127.0.0.1", "No response to HTTP GET command", 0)}},
        // A connection failure keeps its one box; a good reply only its answer.
        {"refused", {kConnectionErrorText}},
        {"split", {UpToDateText({1, 4, 0, 2})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        Recorder recorder;
        testing_support::MessageBoxHook hook(IDOK);
        CheckForUpdatedVersion(nullptr, false, true, recorder.Hooks(), Server(c.server));
        std::vector<std::string> boxTexts;
        for (const auto& box : hook.Seen()) {
            EXPECT_EQ(box.caption, "Corvinel");
            boxTexts.push_back(box.text);
        }
        EXPECT_EQ(boxTexts, c.boxTexts);
        // back() on an empty vector is undefined, so this must end the test first.
        ASSERT_FALSE(recorder.statusTexts.empty());
        EXPECT_EQ(recorder.statusTexts.back(), "Done");
    }
}

TEST_F(VersionCheck, UnresolvableHostShowsTheBoxWithoutAStatusText) {
    Recorder recorder;
    testing_support::MessageBoxHook hook(IDOK);
    // The top-level domain .invalid is reserved and never resolves, so the check fails at the name
    // lookup, before any socket connects.
    CheckForUpdatedVersion(nullptr, false, false, recorder.Hooks(), {"no-such-host.invalid", 80});
    EXPECT_EQ(recorder.statusTexts, (std::vector<std::string>{"Checking for latest version", "Done"}));
    ASSERT_EQ(hook.Seen().size(), 1u);
    EXPECT_EQ(hook.Seen()[0].text, kConnectionErrorText);
}

// Drives the update notice from a thread timer, which its modal loop runs:
// reads it, then presses `answer`.
struct NoticeDriver {
    int answer = IDNO;
    // 0 while the notice is being looked for, 1 once it has been read, 2 once the answer is
    // posted.
    int stage = 0;
    HWND notice = nullptr;
    LONG style = 0;
    bool hasBitmap = false;
    std::string caption;
    std::vector<std::string> texts;
};
// A timer callback gets no pointer of the caller's, so the driver is reached through this global.
// It is set only while CheckWithNotice runs.
NoticeDriver* driver = nullptr;

// Returning FALSE ends the enumeration at the first window with the notice's caption; TRUE goes on
// to the next one.
BOOL CALLBACK FindNotice(HWND window, LPARAM) {
    char caption[128] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == "Corvinel Update Notice") {
        driver->notice = window;
        return FALSE;
    }
    return TRUE;
}

// Called about every 100 ms. The first tick that finds the notice reads all of it, the next one
// presses the button, and later ticks do nothing. Reading comes first because the controls are
// gone once the notice is answered.
void CALLBACK DriveNotice(HWND, UINT, UINT_PTR, DWORD) {
    NoticeDriver& d = *driver;
    if (d.stage == 0) {
        EnumThreadWindows(GetCurrentThreadId(), FindNotice, 0);
        // Not on the screen yet: the stage stays 0 and the next tick looks again.
        if (!d.notice) return;
        char caption[128] = {};
        GetWindowTextA(d.notice, caption, sizeof caption);
        d.caption = caption;
        d.style = GetWindowLongA(d.notice, GWL_STYLE);
        // STM_GETIMAGE returns the bitmap's handle, or 0 when the control has no image.
        d.hasBitmap = SendDlgItemMessageA(d.notice, IDC_UPDATE_BITMAP, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        // Relies on the notice's text controls having consecutive ids, in the order in which the
        // test lists their texts.
        for (int id = IDC_NOTICE_PURPOSE; id <= IDC_NOTICE_MANUAL; ++id) {
            char text[512] = {};
            GetDlgItemTextA(d.notice, id, text, sizeof text);
            d.texts.push_back(text);
        }
        d.stage = 1;
    } else if (d.stage == 1) {
        // Posted, not sent, so the dialog handles the click from its own loop after this callback
        // has returned. The message looks like a real click: the id in the low word, BN_CLICKED in
        // the high word.
        PostMessageA(d.notice, WM_COMMAND, MAKEWPARAM(d.answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(d.notice, d.answer)));
        d.stage = 2;
    }
}

// Runs the check with the notice, the notice answered by `d`.
void CheckWithNotice(NoticeDriver& d, Recorder& recorder, const UpdateServer& server) {
    driver = &d;
    // Without a window the system picks the timer's id, so the returned value is the one KillTimer
    // needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveNotice);
    // Does not return until the notice is closed, so by then `d` holds all that was read from it.
    CheckForUpdatedVersion(nullptr, true, false, recorder.Hooks(), server);
    KillTimer(nullptr, timer);
    driver = nullptr;
}

TEST_F(VersionCheck, NoticeAnsweredNoMakesNoConnection) {
    NoticeDriver d;
    d.answer = IDNO;
    Recorder recorder;
    testing_support::MessageBoxHook hook(IDOK);
    // This server would give a status text, a box and a stamp if it were asked; that all three are
    // missing below shows the check stopped at the answer.
    CheckWithNotice(d, recorder, Server("equal"));

    ASSERT_NE(d.notice, nullptr) << "the notice was not shown";
    EXPECT_EQ(d.caption, "Corvinel Update Notice");
    EXPECT_TRUE(d.style & WS_SYSMENU) << "the notice has no close box";
    EXPECT_TRUE(d.hasBitmap);
    EXPECT_EQ(d.texts,
              (std::vector<std::string>{
                  "To determine the most recent version of the application, it is necesary to connect to the "
                  "Pellucant web site.",
                  "We value your privacy.  When checking for an update, we do not track connection addresses nor do "
                  "we collect any personal information.  We simply perfom a get on the application's version log and "
                  "compare that to the version presently in use.",
                  "If a new version is available, your default web browser will be launched and you will be taken to "
                  "the Corvinel download page.",
                  "Do you wish to allow the application to check for updates when it starts?",
                  "(Note, you can always manually check for updates by clicking 'Check for Updated Version' in the "
                  "'About' menu.)"}));
    // The answer itself is still reported, exactly once.
    EXPECT_EQ(recorder.noticeAnswers, std::vector<bool>{false});
    EXPECT_TRUE(recorder.statusTexts.empty());
    EXPECT_TRUE(hook.Seen().empty());
    EXPECT_TRUE(recorder.stamps.empty());
}

TEST_F(VersionCheck, NoticeAnsweredYesChecksAtOnce) {
    NoticeDriver d;
    d.answer = IDYES;
    Recorder recorder;
    testing_support::MessageBoxHook hook(IDOK);
    // The same server as in the test before, so only the answer makes the difference.
    CheckWithNotice(d, recorder, Server("equal"));

    EXPECT_EQ(recorder.noticeAnswers, std::vector<bool>{true});
    EXPECT_EQ(recorder.statusTexts, (std::vector<std::string>{"Checking for latest version", "Done"}));
    ASSERT_EQ(hook.Seen().size(), 1u);
    EXPECT_EQ(hook.Seen()[0].text, UpToDateText({1, 4, 0, 2}));
    EXPECT_EQ(recorder.stamps.size(), 1u);
}

TEST(RunningVersion, IsTheFileVersionOfTheResource) {
    VersionNumber running;
    ASSERT_TRUE(GetRunningVersion(&running));
    VersionNumber built;
    // The result is the number of fields read, and all four are needed. The length leaves out the
    // literal's terminating null.
    ASSERT_EQ(ScanVersionText(CORVINEL_VERSION, sizeof CORVINEL_VERSION - 1, &built), 4);
    EXPECT_EQ(running, built);
}

}  // namespace
