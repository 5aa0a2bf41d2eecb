// The version check as the running program starts it: the automatic check
// at start-up with its first-time notice, and the menu command.
#include <gtest/gtest.h>
#include <windows.h>

#include "dialog_driver.h"
#include "platform/platform.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"

namespace testing_support {
namespace {

class VersionCheckCommand : public ShellTest {};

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
    Pump();
    // Whatever the maker's server answers (here: no such host), one box
    // tells the user, and the status line ends with "Done".
    EXPECT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(StatusText(0), "Done");
}

}  // namespace
}  // namespace testing_support
