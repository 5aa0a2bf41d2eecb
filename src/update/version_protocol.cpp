// The request bytes and the reply reader of the version check.
#include "update/version_protocol.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "update/scan_text.h"
#include "update/update_texts.h"

std::string VersionRequest(const std::string& host) {
    return std::string("GET ") + kVersionFilePath + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

std::string ProductPageUrl(const UpdateServer& server) {
    std::string url = "http://" + server.host;
    if (server.port != 80) url += ":" + std::to_string(server.port);
    return url + kProductPagePath;
}

namespace {

VersionReply Failure(ReplyOutcome outcome, std::string text) {
    VersionReply reply;
    reply.outcome = outcome;
    reply.statusText = std::move(text);
    return reply;
}

// "HTTP/%d.%d %d %s": the number of fields read, the status code third.
int ScanStatusLine(std::string_view header, int* statusCode) {
    TextScanner scan{header.data(), header.size()};
    std::int64_t value;
    if (!scan.Literal("HTTP/") || !scan.Number(INT_MIN, INT_MAX, &value)) return 0;
    if (!scan.Literal(".") || !scan.Number(INT_MIN, INT_MAX, &value)) return 1;
    if (!scan.Number(INT_MIN, INT_MAX, &value)) return 2;
    *statusCode = static_cast<int>(value);
    if (!scan.Word()) return 3;
    return 4;
}

enum class LengthField { Missing, Unreadable, Read };

// The body length the header's Content-Length field gives.
LengthField ReadContentLength(std::string_view header, std::int64_t* length) {
    const std::size_t lengthAt = header.find("Content-Length:");
    if (lengthAt == std::string_view::npos) return LengthField::Missing;
    TextScanner lengthScan{header.data(), header.size(), lengthAt + std::strlen("Content-Length:")};
    return lengthScan.Number(0, INT_MAX, length) ? LengthField::Read : LengthField::Unreadable;
}

}  // namespace

bool IsWholeReply(const char* data, std::size_t size) {
    // Read as ParseVersionReply reads it: text up to the first NUL.
    const std::string_view text(data, ::strnlen(data, size));
    const std::size_t headerEnd = text.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) return false;
    std::int64_t contentLength;
    // Without a readable length nothing says more is coming.
    if (ReadContentLength(text.substr(0, headerEnd + 2), &contentLength) != LengthField::Read) return true;
    return size - (headerEnd + 4) >= static_cast<std::uint64_t>(contentLength);
}

VersionReply ParseVersionReply(const char* data, std::size_t size) {
    if (size == 0) return Failure(ReplyOutcome::NoResponse, kNoResponseText);
    // The header is text: it ends at the first NUL, as the received bytes would
    // as a C string.
    const std::string_view header(data, ::strnlen(data, size));

    int statusCode = 0;
    int fields = ScanStatusLine(header, &statusCode);
    if (fields < 4) return Failure(ReplyOutcome::BadStatusLine, FormatText(kBadHeaderFormat, fields));
    if (statusCode != 200) {
        VersionReply reply = Failure(ReplyOutcome::StatusNotOk, "");
        reply.statusCode = statusCode;
        return reply;
    }

    std::int64_t contentLength;
    switch (ReadContentLength(header, &contentLength)) {
        case LengthField::Missing: return Failure(ReplyOutcome::NoContentLength, kNoContentLengthText);
        case LengthField::Unreadable: return Failure(ReplyOutcome::BadContentLength, kBadContentLengthText);
        case LengthField::Read: break;
    }

    // The body must lie after the header's closing empty line and inside the
    // bytes received; a reply that stops early is reported, not read past.
    const std::size_t headerEnd = header.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) return Failure(ReplyOutcome::IncompleteHeader, kIncompleteHeaderText);
    const std::size_t bodyAvailable = size - (headerEnd + 4);
    if (static_cast<std::uint64_t>(contentLength) > bodyAvailable)
        return Failure(ReplyOutcome::IncompleteBody, FormatText(kIncompleteBodyFormat, static_cast<unsigned long>(bodyAvailable),
                                                                static_cast<unsigned long>(contentLength)));

    const char* body = data + size - contentLength;
    VersionReply reply;
    reply.statusCode = statusCode;
    int numbers = ScanVersionText(body, ::strnlen(body, static_cast<std::size_t>(contentLength)), &reply.version);
    if (numbers < 4) return Failure(ReplyOutcome::BadVersionText, FormatText(kBadVersionFormat, numbers));
    reply.outcome = ReplyOutcome::Version;
    return reply;
}
