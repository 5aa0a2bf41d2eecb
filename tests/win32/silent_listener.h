// A loopback port whose connections the system accepts (into the listen
// backlog) and that never answers: a server that has gone silent.
#pragma once

#include <winsock2.h>

#include <cstdint>

namespace testing_support {

struct SilentListener {
    SOCKET socket = INVALID_SOCKET;
    std::uint16_t port = 0;  // 0 when it could not listen
    SilentListener() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 0), &data);
        socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof local;
        if (bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 && listen(socket, 4) == 0 &&
            getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            port = ntohs(local.sin_port);
    }
    ~SilentListener() {
        closesocket(socket);
        WSACleanup();
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
};

}  // namespace testing_support
