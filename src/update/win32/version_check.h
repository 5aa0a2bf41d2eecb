// The version check on the user-interface thread: the update notice, one
// HTTP exchange with the maker's web server over Windows Sockets, and the
// answer to the user. The shell calls CheckForUpdatedVersion on
// UM_CHECK_VERSION with the message's flag.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "update/version_number.h"
#include "update/version_protocol.h"

// What the check needs from the shell. The shell fills it with its status bar
// and settings; tests fill it with recorders. Any member may be null.
struct VersionCheckHooks {
    void* context = nullptr;
    // Shows `text` in status part 0.
    void (*setStatusText)(void* context, const std::string& text) = nullptr;
    // The update notice was answered: NotifyUpdate becomes 0, UpdatedVersion
    // becomes 1 for Yes and 0 for No.
    void (*noticeAnswered)(void* context, bool yes) = nullptr;
    // The server's version text was read: LastUpdatedVersion becomes `now`
    // (a FILETIME count) and is stored at once with WriteSettingTime.
    void (*versionRead)(void* context, std::uint64_t now) = nullptr;
    // Opens the product page; when null the shell's "open" verb opens it.
    void (*openPage)(void* context, const std::string& url) = nullptr;
};

// Shows the update notice first when `showNotice` (No ends there), then asks
// `server` for the latest version and tells the user. A `manual` check (the
// menu command) also says in a box why a reply gave no version; the check at
// start-up stays quiet about that. Every box is owned by `owner`. Blocks until done.
void CheckForUpdatedVersion(HWND owner, bool showNotice, bool manual, const VersionCheckHooks& hooks,
                            const UpdateServer& server = {});

// Shows the update notice modally, owned by `owner`: IDYES or IDNO, or -1
// when it cannot be shown.
int ShowUpdateNotice(HWND owner);

// The file version of the running executable's version resource; false when
// it has none.
bool GetRunningVersion(VersionNumber* version);
