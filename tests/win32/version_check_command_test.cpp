// The version check as the running program starts it: the automatic check
// at start-up with its first-time notice, the menu command, and the window
// that answers while a check waits for a server that never answers, until
// Exit ends the check.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "dialog_driver.h"
#include "platform/platform.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"
#include "silent_listener.h"

namespace testing_support {
namespace {

class VersionCheckCommand : public ShellTest {
protected:
    void WaitForCheck() {
        for (DWORD start = GetTickCount();
             !JobEnded(state->versionCheckJob.get()) && GetTickCount() - start < 120000;) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        ASSERT_TRUE(JobEnded(state->versionCheckJob.get())) << "the check did not end";
        Pump();
    }
};

void WriteDword(const char* name, std::uint32_t value) {
    platform::RegistryWrite(kSettingsKey, name, platform::RegType::Dword, &value, 4);
}

TEST_F(VersionCheckCommand, FirstStartNoticeAnsweredNoTurnsTheCheckOffWithoutConnecting) {
    bool noticeSeen = false;
    DialogDriver notice("Corvinel Update Notice", {[&](HWND dialog) {
                                                       noticeSeen = true;
                                                       ClickDialogButton(dialog, IDNO);
                                                   }});
    // The stored settings of a first start: checking on, the notice not yet
    // shown, never checked. The fill runs after the fixture's defaults.
    CreateShellWith([](LibraryImage& image) {
        FillImage(image, {{"a", "Ann", "Rock", nullptr}});
        WriteDword("UpdatedVersion", 1);
        WriteDword("NotifyUpdate", 1);
        WriteSettingTime("LastUpdatedVersion", 0);
    });
    Pump();
    EXPECT_TRUE(noticeSeen);
    EXPECT_TRUE(notice.Finished());
    EXPECT_EQ(state->settings.NotifyUpdate, 0u);
    EXPECT_EQ(state->settings.UpdatedVersion, 0u);
    EXPECT_EQ(state->settings.LastUpdatedVersion, 0u);
    for (const SeenBox& box : boxes->Seen()) ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
    EXPECT_NE(StatusText(0), "Done");
}

TEST_F(VersionCheckCommand, MenuCommandChecksAndEndsWithDone) {
    CreateShell({{"a", "Ann", "Rock", nullptr}});
    boxes->SetAnswer(IDNO);
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_CHECK_VERSION, 0);
    WaitForCheck();
    // Whatever the maker's server answers (here: no such host), one box
    // tells the user, and the status line ends with "Done".
    EXPECT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(StatusText(0), "Done");
}

TEST_F(VersionCheckCommand, TheWindowAnswersWhileTheServerIsSilentAndExitEndsTheCheck) {
    SilentListener server;
    ASSERT_NE(server.port, 0);
    CreateShell({{"a", "Ann", "Rock", nullptr}});
    // A limit no test waits for: only the cancel ends the check.
    state->updateServer = {"127.0.0.1", server.port, 600000};
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_CHECK_VERSION, 0);
    EXPECT_EQ(StatusText(0), "Checking for latest version");
    ASSERT_TRUE(JobRunning(state->versionCheckJob.get()));

    // The window's thread serves a message sent from another thread, and a
    // second check asked for meanwhile leaves the first to answer.
    std::atomic<bool> sent{false};
    DWORD_PTR result = 0;
    HWND main = state->mainWindow;
    std::thread sender([&] {
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
        sent = true;
    });
    while (!sent) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    sender.join();
    const std::shared_ptr<Job> check = state->versionCheckJob;
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_CHECK_VERSION, 0);
    EXPECT_EQ(state->versionCheckJob, check);
    EXPECT_TRUE(JobRunning(check.get()));

    // Closing the window ends the check at once, telling nothing.
    PostMessageA(state->mainWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(JobEnded(check.get()));
    EXPECT_FALSE(JobRunning(check.get()));
    for (const SeenBox& box : boxes->Seen()) ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
}

}  // namespace
}  // namespace testing_support
