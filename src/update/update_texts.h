// The texts the version check shows: status-bar texts and message boxes.
#pragma once

#include <string>

#include "base/format_text.h"
#include "base/status_texts.h"
#include "update/version_number.h"

inline constexpr const char* kCheckingText = "Checking for latest version";

// Status texts of the connection, each with the socket or system error code.
inline constexpr const char* kWsaStartupFormat = "WSAStartup error code %lu";
inline constexpr const char* kSocketFormat = "Failure creating socket %lu";
inline constexpr const char* kBindFormat = "Failure binding socket %lu";
inline constexpr const char* kConnectFormat = "Failure connecting socket %lu";
inline constexpr const char* kSendFormat = "Failure sending GET command %lu";
// Followed by the host, a space and the code.
inline constexpr const char* kReceiveFailureText = "Failure receiving response from ";

// Status texts of the reply.
inline constexpr const char* kNoResponseText = "No response to HTTP GET command";
inline constexpr const char* kBadHeaderFormat = "Failed to convert fields in response header (%d)";
inline constexpr const char* kNoContentLengthText = "Content-Length not found";
inline constexpr const char* kBadContentLengthText = "Failed to convert field in Content-Length";
inline constexpr const char* kBadVersionFormat = "Failed to convert fields in version string (%d)";
// A reply cut short: its header never ends, or its body is shorter than its Content-Length.
inline constexpr const char* kIncompleteHeaderText = "Incomplete response header";
inline constexpr const char* kIncompleteBodyFormat = "Incomplete response body (%lu of %lu bytes)";


// The box a check asked for from the menu shows when the server's reply gives
// no version: what went wrong, in the words of the status text, or the
// status code the server answered with.
std::string CheckFailedText(const std::string& host, const std::string& statusText, int statusCode);

// The download question and the up-to-date message, with the server's version.
std::string UpdateAvailableText(const VersionNumber& version);
std::string UpToDateText(const VersionNumber& version);
