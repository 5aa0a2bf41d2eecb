// The version check: the update notice, one HTTP exchange with the maker's
// web server over Windows Sockets, and the answer to the user. The exchange
// needs no window: the shell runs it as a job on UM_CHECK_VERSION, and the
// notice before it and the answer after it on the window's thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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

// What one exchange with the server came to, to be told on the window's thread.
struct VersionExchange {
    enum class Box {
        None,
        StartupError,     // Windows Sockets did not start: its box, and no "Done"
        ConnectionError,  // the connection error box
        CheckFailed,      // a reply without a version: checkFailedText, for a manual check only
        Answer,           // the server's version: up to date or an update available
    };
    std::vector<std::string> statusTexts;  // status part 0, in order, before the box
    Box box = Box::None;
    std::string checkFailedText;
    VersionNumber latest;
    bool cancelled = false;  // nothing is told
    // What CloseExchange ends: the socket (INVALID_SOCKET when none) and Windows Sockets.
    std::uintptr_t socket = ~std::uintptr_t{0};
    bool socketsStarted = false;
};

// The connection, the request and the reply, off the window's thread. A set
// `cancelEvent` (may be null) ends every wait at once, and the exchange comes
// back cancelled. CloseExchange must follow.
VersionExchange ExchangeWithServer(const UpdateServer& server, HANDLE cancelEvent);
// Closes the socket after draining what the server still sends (within its
// time limit, unless cancelled) and ends Windows Sockets.
void CloseExchange(VersionExchange& exchange, const UpdateServer& server, HANDLE cancelEvent);
// On the window's thread: the exchange's status texts, then its box, owned
// by `owner`; a `manual` check also says why a reply gave no version.
// Nothing for a cancelled exchange; "Done" is the caller's.
void TellVersionExchange(HWND owner, bool manual, const VersionCheckHooks& hooks, const UpdateServer& server,
                         const VersionExchange& exchange);
// Shows the update notice and records its answer: true for Yes (check now).
bool AskUpdateNotice(HWND owner, const VersionCheckHooks& hooks);

// All of it on the calling thread: shows the update notice first when `showNotice` (No ends there), then asks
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
