// The version check: one TCP connection to the update server, the GET of the
// version file, the reply received until it is whole, and the answer. The
// exchange with the server (ExchangeWithServer) needs no window and runs on
// the check's job; what it came to is told on the window's thread
// (TellVersionExchange): its status texts on part 0, the connection error
// box for a connection failure, and for a check asked for from the menu a
// box that explains any other failure. Connect and the receiving wait at
// most the server's timeout, and a cancel event ends every wait at once.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <shellapi.h>

#include "ui/win32/version_check.h"

#include "platform/platform.h"
#include "shell/win32/error_box.h"
#include "update/update_texts.h"
#include "update_resource.h"

namespace {

// Readiness of a socket: ready, out of time, failed, or the check was cancelled.
constexpr int kCancelled = -2;

struct Exchange {
    const UpdateServer& server;
    HANDLE cancelEvent;  // may be null
    VersionExchange& result;
    SOCKET socket = INVALID_SOCKET;

    void Status(const std::string& text) const { result.statusTexts.push_back(text); }
    bool Cancelled() const { return cancelEvent && WaitForSingleObject(cancelEvent, 0) == WAIT_OBJECT_0; }

    // A failed connection step: its status text with the code, then the box.
    void ConnectionFailure(const char* format, unsigned long code) const {
        Status(FormatText(format, code));
        result.box = VersionExchange::Box::ConnectionError;
    }
};

// Waits until the socket is ready: readable (or closed by the peer), or for
// a connection, writable or failed (`*failed` says which). 1 when ready, 0
// when the time ran out, SOCKET_ERROR on failure, kCancelled when
// `cancelEvent` was set. It asks select without waiting every few
// milliseconds instead of waiting inside select: the limit then holds even
// where the system loses a readiness notification, which 32-bit Wine under
// emulation has been seen to do, leaving a wait in select stuck for good.
int WaitReady(SOCKET socket, bool connecting, std::uint32_t timeoutMs, HANDLE cancelEvent, bool* failed = nullptr) {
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
        if (cancelEvent) {
            if (WaitForSingleObject(cancelEvent, 10) == WAIT_OBJECT_0) return kCancelled;
        } else {
            Sleep(10);
        }
    }
}

// recv within the time limit; SOCKET_ERROR with `*error` set on failure,
// WSAETIMEDOUT when nothing came in time, WSAEINTR when cancelled.
int ReceiveWithin(SOCKET socket, char* buffer, int capacity, std::uint32_t timeoutMs, HANDLE cancelEvent, int* error) {
    int ready = WaitReady(socket, false, timeoutMs, cancelEvent);
    if (ready == 0 || ready == kCancelled) {
        *error = ready == 0 ? WSAETIMEDOUT : WSAEINTR;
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
int ReceiveReply(const Exchange& exchange, char* reply, int capacity, int* error) {
    const std::uint32_t timeoutMs = exchange.server.timeoutMs;
    const DWORD start = GetTickCount();
    int total = 0;
    while (total < capacity && !IsWholeReply(reply, static_cast<std::size_t>(total))) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            if (total > 0) break;
            *error = WSAETIMEDOUT;
            return SOCKET_ERROR;
        }
        int received = ReceiveWithin(exchange.socket, reply + total, capacity - total, timeoutMs - elapsed,
                                     exchange.cancelEvent, error);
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
// attempt and blocking again afterwards. WSAETIMEDOUT when it took too long,
// WSAEINTR when cancelled.
bool ConnectWithin(const Exchange& exchange, const sockaddr_in& remote, int* error) {
    SOCKET socket = exchange.socket;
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
            int ready = WaitReady(socket, true, exchange.server.timeoutMs, exchange.cancelEvent, &failed);
            if (ready == 0) {
                *error = WSAETIMEDOUT;
            } else if (ready == kCancelled) {
                *error = WSAEINTR;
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

// The steps from the socket to the reply read; any failure returns to the caller.
void Converse(Exchange& exchange) {
    const UpdateServer& server = exchange.server;
    exchange.socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (exchange.socket == INVALID_SOCKET) return exchange.ConnectionFailure(kSocketFormat, WSAGetLastError());

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(exchange.socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR)
        return exchange.ConnectionFailure(kBindFormat, WSAGetLastError());

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    std::string service = std::to_string(server.port);
    if (getaddrinfo(server.host.c_str(), service.c_str(), &hints, &results) != 0 || !results ||
        results->ai_addrlen < sizeof(sockaddr_in)) {
        if (results) freeaddrinfo(results);
        exchange.result.box = VersionExchange::Box::ConnectionError;
        return;
    }
    sockaddr_in remote = *reinterpret_cast<const sockaddr_in*>(results->ai_addr);
    freeaddrinfo(results);
    remote.sin_port = htons(server.port);
    if (exchange.Cancelled()) return;

    int error = 0;
    if (!ConnectWithin(exchange, remote, &error)) {
        if (error == WSAEINTR && exchange.Cancelled()) return;
        return exchange.ConnectionFailure(kConnectFormat, error);
    }

    const std::string request = VersionRequest(server.host);
    if (send(exchange.socket, request.data(), static_cast<int>(request.size()), 0) == SOCKET_ERROR)
        return exchange.ConnectionFailure(kSendFormat, WSAGetLastError());

    char reply[kReplyCapacity];
    int received = ReceiveReply(exchange, reply, sizeof reply, &error);
    if (received == SOCKET_ERROR) {
        if (error == WSAEINTR && exchange.Cancelled()) return;
        exchange.Status(kReceiveFailureText + server.host + " " + std::to_string(error));
        exchange.result.box = VersionExchange::Box::ConnectionError;
        return;
    }

    VersionReply parsed = ParseVersionReply(reply, static_cast<std::size_t>(received));
    if (parsed.outcome != ReplyOutcome::Version) {
        if (!parsed.statusText.empty()) exchange.Status(parsed.statusText);
        // The status text soon gives way to "Done"; a user who asked is told why.
        exchange.result.box = VersionExchange::Box::CheckFailed;
        exchange.result.checkFailedText = CheckFailedText(server.host, parsed.statusText, parsed.statusCode);
        return;
    }
    exchange.result.box = VersionExchange::Box::Answer;
    exchange.result.latest = parsed.version;
}

void ConnectionErrorBox(HWND owner, UINT stringId) {
    char text[1024] = {};
    LoadStringA(GetModuleHandleA(nullptr), stringId, text, sizeof text);
    MessageBoxA(owner, text, kMessageCaption, MB_OK | MB_ICONERROR);
}

void OpenProductPage(const VersionCheckHooks& hooks, const UpdateServer& server) {
    std::string url = ProductPageUrl(server);
    if (hooks.openPage) {
        hooks.openPage(hooks.context, url);
    } else {
        ShellExecuteA(GetDesktopWindow(), "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

// Tells the user what the server's version means for the running one.
void Answer(HWND owner, const VersionCheckHooks& hooks, const UpdateServer& server, const VersionNumber& latest) {
    VersionNumber running;
    if (GetRunningVersion(&running)) {
        if (IsNewerVersion(latest, running)) {
            int answer =
                MessageBoxA(owner, UpdateAvailableText(latest).c_str(), kMessageCaption, MB_YESNO | MB_ICONINFORMATION);
            if (answer == IDYES) OpenProductPage(hooks, server);
        } else {
            MessageBoxA(owner, UpToDateText(latest).c_str(), kMessageCaption, MB_OK | MB_ICONINFORMATION);
        }
    }
    if (hooks.versionRead) hooks.versionRead(hooks.context, platform::SystemTimeAsFileTime());
}

void Status(const VersionCheckHooks& hooks, const std::string& text) {
    if (hooks.setStatusText) hooks.setStatusText(hooks.context, text);
}

}  // namespace

VersionExchange ExchangeWithServer(const UpdateServer& server, HANDLE cancelEvent) {
    VersionExchange result;
    WSADATA data;
    // WSAStartup returns its error code rather than setting the thread's last error.
    int started = WSAStartup(MAKEWORD(2, 0), &data);
    if (started != 0) {
        result.statusTexts.push_back(FormatText(kWsaStartupFormat, static_cast<unsigned long>(started)));
        result.box = VersionExchange::Box::StartupError;
        return result;
    }
    result.socketsStarted = true;
    Exchange exchange{server, cancelEvent, result};
    Converse(exchange);
    result.socket = static_cast<std::uintptr_t>(exchange.socket);
    result.cancelled = exchange.Cancelled();
    return result;
}

void CloseExchange(VersionExchange& exchange, const UpdateServer& server, HANDLE cancelEvent) {
    SOCKET socket = static_cast<SOCKET>(exchange.socket);
    if (socket != INVALID_SOCKET) {
        // Our side closes; what the server still sends is drained, unless the check was cancelled.
        shutdown(socket, SD_SEND);
        char discard[2048];
        int error = 0;
        while (ReceiveWithin(socket, discard, sizeof discard, server.timeoutMs, cancelEvent, &error) > 0) {
        }
        closesocket(socket);
        exchange.socket = static_cast<std::uintptr_t>(INVALID_SOCKET);
    }
    if (exchange.socketsStarted) WSACleanup();
    exchange.socketsStarted = false;
}

void TellVersionExchange(HWND owner, bool manual, const VersionCheckHooks& hooks, const UpdateServer& server,
                         const VersionExchange& exchange) {
    if (exchange.cancelled) return;
    for (const std::string& text : exchange.statusTexts) Status(hooks, text);
    switch (exchange.box) {
        case VersionExchange::Box::None: break;
        case VersionExchange::Box::StartupError: ConnectionErrorBox(owner, IDS_CONNECT_WSA_ERROR); break;
        case VersionExchange::Box::ConnectionError: ConnectionErrorBox(owner, IDS_CONNECT_ERROR); break;
        case VersionExchange::Box::CheckFailed:
            if (manual) MessageBoxA(owner, exchange.checkFailedText.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
            break;
        case VersionExchange::Box::Answer: Answer(owner, hooks, server, exchange.latest); break;
    }
}

bool AskUpdateNotice(HWND owner, const VersionCheckHooks& hooks) {
    int answer = ShowUpdateNotice(owner);
    if (answer == -1) return false;  // no answer was given: settings untouched, no check
    if (hooks.noticeAnswered) hooks.noticeAnswered(hooks.context, answer == IDYES);
    return answer == IDYES;
}

void CheckForUpdatedVersion(HWND owner, bool showNotice, bool manual, const VersionCheckHooks& hooks,
                            const UpdateServer& server) {
    if (showNotice && !AskUpdateNotice(owner, hooks)) return;
    Status(hooks, kCheckingText);
    VersionExchange exchange = ExchangeWithServer(server, nullptr);
    TellVersionExchange(owner, manual, hooks, server, exchange);
    CloseExchange(exchange, server, nullptr);
    // A failed start of Windows Sockets ends with its box.
    if (exchange.box != VersionExchange::Box::StartupError) Status(hooks, kDoneText);
}
