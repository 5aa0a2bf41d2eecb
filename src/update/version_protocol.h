// The version check's conversation with the maker's web server: the request
// bytes, when the reply has all come in, and its reading, strictly within
// the bytes received: a status line, headers closed by an empty line, and a
// body of Content-Length bytes at the end of what arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "update/version_number.h"

inline constexpr const char* kVersionFilePath = "/software/download/corvinel.version.txt";
inline constexpr const char* kProductPagePath = "/software/products.php";
// At most this many bytes of the reply are read.
inline constexpr std::size_t kReplyCapacity = 2047;

// Where the check asks; the build settings by default, loopback in tests.
struct UpdateServer {
    std::string host = CORVINEL_UPDATE_HOST;
    std::uint16_t port = CORVINEL_UPDATE_PORT;
    // Limit of the connection and of each receive, so a silent server cannot
    // hold the window for ever.
    std::uint32_t timeoutMs = 5000;
};

// The GET request, sent as one block.
std::string VersionRequest(const std::string& host);
// "http://" host, ":" port unless it is 80, and the product page's path.
std::string ProductPageUrl(const UpdateServer& server);

enum class ReplyOutcome {
    Version,           // a readable version text
    NoResponse,        // nothing received
    BadStatusLine,     // fewer than four fields in the status line
    StatusNotOk,       // a status code other than 200: said silently
    NoContentLength,
    BadContentLength,  // unreadable or negative
    IncompleteHeader,  // no empty line closes the header
    IncompleteBody,    // Content-Length beyond the bytes after the header
    BadVersionText,    // fewer than four version numbers
};

struct VersionReply {
    ReplyOutcome outcome = ReplyOutcome::NoResponse;
    std::string statusText;  // what status part 0 shows; empty when nothing is shown
    int statusCode = 0;      // when the status line was read
    VersionNumber version;   // when outcome is Version
};

// True when data[0, size) holds the whole reply, so the receiving can stop:
// the header's closing empty line and, when the header gives a readable
// Content-Length, that many bytes after it. Servers often send the header
// and the body in separate writes.
bool IsWholeReply(const char* data, std::size_t size);

// Reads the reply in data[0, size). The header is taken as text up to the
// first NUL byte; the body is the last Content-Length bytes of the data.
VersionReply ParseVersionReply(const char* data, std::size_t size);
