// The version check: one TCP connection to the update server, the GET of the
// version file, the reply received until it is whole, and the answer. Every
// step reports on status part 0; a connection failure also shows the
// connection error box, and a check asked for from the menu explains any
// other failure in a box. Connect and the receiving wait at most the
// server's timeout, so a silent server ends as a receive failure instead of
// freezing the window.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <shellapi.h>

#include "update/win32/version_check.h"

#include "platform/platform.h"
#include "shell/win32/error_box.h"
#include "update/update_texts.h"
#include "update_resource.h"

namespace {

struct Check {
    HWND owner;  // of every box the check shows
    bool manual;
    const VersionCheckHooks& hooks;
    const UpdateServer& server;
    SOCKET socket = INVALID_SOCKET;

    void Status(const std::string& text) const {
        if (hooks.setStatusText) hooks.setStatusText(hooks.context, text);
    }

    void ConnectionErrorBox(UINT stringId) const {
        char text[1024] = {};
        LoadStringA(GetModuleHandleA(nullptr), stringId, text, sizeof text);
        MessageBoxA(owner, text, kMessageCaption, MB_OK | MB_ICONERROR);
    }

    // A failed connection step: its status text with the code, then the box.
    void ConnectionFailure(const char* format, unsigned long code) const {
        Status(FormatText(format, code));
        ConnectionErrorBox(IDS_CONNECT_ERROR);
    }
};

// Waits until the socket is ready: readable (or closed by the peer), or for
// a connection, writable or failed (`*failed` says which). 1 when ready, 0
// when the time ran out, SOCKET_ERROR on failure. It asks select without
// waiting every few milliseconds instead of waiting inside select: the limit
// then holds even where the system loses a readiness notification, which
// 32-bit Wine under emulation has been seen to do, leaving a wait in select
// (and the window) stuck for good.
int WaitReady(SOCKET socket, bool connecting, std::uint32_t timeoutMs, bool* failed = nullptr) {
    const DWORD start = GetTickCount();
    for (;;) {
        fd_set ready, failure;
        FD_ZERO(&ready);
        FD_SET(socket, &ready);
        FD_ZERO(&failure);
        FD_SET(socket, &failure);
        timeval now{0, 0};
        int count = connecting ? select(0, nullptr, &ready, &failure, &now) : select(0, &ready, nullptr, nullptr, &now);
        if (count != 0) {
            if (failed) *failed = count > 0 && connecting && FD_ISSET(socket, &failure);
            return count;
        }
        if (GetTickCount() - start >= timeoutMs) return 0;
        Sleep(10);
    }
}

// recv within the time limit; SOCKET_ERROR with `*error` set on failure,
// WSAETIMEDOUT when nothing came in time.
int ReceiveWithin(SOCKET socket, char* buffer, int capacity, std::uint32_t timeoutMs, int* error) {
    int ready = WaitReady(socket, false, timeoutMs);
    if (ready == 0) {
        *error = WSAETIMEDOUT;
        return SOCKET_ERROR;
    }
    int received = ready == SOCKET_ERROR ? SOCKET_ERROR : recv(socket, buffer, capacity, 0);
    if (received == SOCKET_ERROR) *error = WSAGetLastError();
    return received;
}

// Receives into reply[0, capacity) until the reply is whole, the peer closes,
// the buffer is full or the time limit (for the whole reply) runs out; the
// number of bytes received. SOCKET_ERROR with `*error` set when a receive
// fails, or when the time ran out before any byte came (WSAETIMEDOUT); a
// reply cut short by the limit is returned for the reader to report.
int ReceiveReply(SOCKET socket, char* reply, int capacity, std::uint32_t timeoutMs, int* error) {
    const DWORD start = GetTickCount();
    int total = 0;
    while (total < capacity && !IsWholeReply(reply, static_cast<std::size_t>(total))) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            if (total > 0) break;
            *error = WSAETIMEDOUT;
            return SOCKET_ERROR;
        }
        int received = ReceiveWithin(socket, reply + total, capacity - total, timeoutMs - elapsed, error);
        if (received == SOCKET_ERROR) {
            if (total > 0 && *error == WSAETIMEDOUT) break;
            return SOCKET_ERROR;
        }
        if (received == 0) break;  // the peer closed
        total += received;
    }
    return total;
}

// connect within the time limit: the socket is made non-blocking for the
// attempt and blocking again afterwards. WSAETIMEDOUT when it took too long.
bool ConnectWithin(SOCKET socket, const sockaddr_in& remote, std::uint32_t timeoutMs, int* error) {
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        *error = WSAGetLastError();
        return false;
    }
    *error = 0;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == SOCKET_ERROR) {
        *error = WSAGetLastError();
        if (*error == WSAEWOULDBLOCK) {
            bool failed = false;
            int ready = WaitReady(socket, true, timeoutMs, &failed);
            if (ready == 0) {
                *error = WSAETIMEDOUT;
            } else if (ready == SOCKET_ERROR) {
                *error = WSAGetLastError();
            } else {
                int socketError = 0;
                int length = sizeof socketError;
                getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&socketError), &length);
                *error = socketError != 0 ? socketError : failed ? WSAECONNREFUSED : 0;
            }
        }
    }
    u_long blocking = 0;
    ioctlsocket(socket, FIONBIO, &blocking);
    return *error == 0;
}

void OpenProductPage(const Check& check) {
    std::string url = ProductPageUrl(check.server);
    if (check.hooks.openPage) {
        check.hooks.openPage(check.hooks.context, url);
    } else {
        ShellExecuteA(GetDesktopWindow(), "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

// Tells the user what the server's version means for the running one.
void Answer(const Check& check, const VersionNumber& latest) {
    VersionNumber running;
    if (GetRunningVersion(&running)) {
        if (IsNewerVersion(latest, running)) {
            int answer = MessageBoxA(check.owner, UpdateAvailableText(latest).c_str(), kMessageCaption,
                                     MB_YESNO | MB_ICONINFORMATION);
            if (answer == IDYES) OpenProductPage(check);
        } else {
            MessageBoxA(check.owner, UpToDateText(latest).c_str(), kMessageCaption, MB_OK | MB_ICONINFORMATION);
        }
    }
    if (check.hooks.versionRead) check.hooks.versionRead(check.hooks.context, platform::SystemTimeAsFileTime());
}

// The steps from the socket to the answer; any failure returns to the clean-up.
void Converse(Check& check) {
    check.socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (check.socket == INVALID_SOCKET) return check.ConnectionFailure(kSocketFormat, WSAGetLastError());

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(check.socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR)
        return check.ConnectionFailure(kBindFormat, WSAGetLastError());

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    std::string service = std::to_string(check.server.port);
    if (getaddrinfo(check.server.host.c_str(), service.c_str(), &hints, &results) != 0 || !results ||
        results->ai_addrlen < sizeof(sockaddr_in)) {
        if (results) freeaddrinfo(results);
        return check.ConnectionErrorBox(IDS_CONNECT_ERROR);
    }
    sockaddr_in remote = *reinterpret_cast<const sockaddr_in*>(results->ai_addr);
    freeaddrinfo(results);
    remote.sin_port = htons(check.server.port);

    int error = 0;
    if (!ConnectWithin(check.socket, remote, check.server.timeoutMs, &error))
        return check.ConnectionFailure(kConnectFormat, error);

    const std::string request = VersionRequest(check.server.host);
    if (send(check.socket, request.data(), static_cast<int>(request.size()), 0) == SOCKET_ERROR)
        return check.ConnectionFailure(kSendFormat, WSAGetLastError());

    char reply[kReplyCapacity];
    int received = ReceiveReply(check.socket, reply, sizeof reply, check.server.timeoutMs, &error);
    if (received == SOCKET_ERROR) {
        check.Status(kReceiveFailureText + check.server.host + " " + std::to_string(error));
        return check.ConnectionErrorBox(IDS_CONNECT_ERROR);
    }

    VersionReply parsed = ParseVersionReply(reply, static_cast<std::size_t>(received));
    if (parsed.outcome != ReplyOutcome::Version) {
        if (!parsed.statusText.empty()) check.Status(parsed.statusText);
        // The status text soon gives way to "Done"; a user who asked is told why.
        if (check.manual) {
            MessageBoxA(check.owner, CheckFailedText(check.server.host, parsed.statusText, parsed.statusCode).c_str(),
                        kMessageCaption, MB_OK | MB_ICONWARNING);
        }
        return;
    }
    Answer(check, parsed.version);
}

// Closes our side, drains what the server still sends, and ends Windows Sockets.
void CleanUp(Check& check) {
    if (check.socket != INVALID_SOCKET) {
        shutdown(check.socket, SD_SEND);
        char discard[2048];
        int error = 0;
        while (ReceiveWithin(check.socket, discard, sizeof discard, check.server.timeoutMs, &error) > 0) {
        }
        closesocket(check.socket);
    }
    WSACleanup();
    check.Status(kDoneText);
}

}  // namespace

void CheckForUpdatedVersion(HWND owner, bool showNotice, bool manual, const VersionCheckHooks& hooks,
                            const UpdateServer& server) {
    if (showNotice) {
        int answer = ShowUpdateNotice(owner);
        if (answer == -1) return;  // no answer was given: settings untouched, no check
        if (hooks.noticeAnswered) hooks.noticeAnswered(hooks.context, answer == IDYES);
        if (answer == IDNO) return;
    }
    Check check{owner, manual, hooks, server};
    check.Status(kCheckingText);

    WSADATA data;
    // WSAStartup returns its error code rather than setting the thread's last error.
    int started = WSAStartup(MAKEWORD(2, 0), &data);
    if (started != 0) {
        check.Status(FormatText(kWsaStartupFormat, static_cast<unsigned long>(started)));
        check.ConnectionErrorBox(IDS_CONNECT_WSA_ERROR);
        return;
    }
    Converse(check);
    CleanUp(check);
}
