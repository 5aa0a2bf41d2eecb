// The text of the operating-system error box: what the system says about an
// error code, worded the same on both builds.
#pragma once

#include <cstdint>
#include <string>

// "The operating system returned the following error: " and the system's text
// for `code`, or "0x%0.8X (message string not found)" when there is none.
std::string SystemErrorText(std::uint32_t code);

// The error box about one file: SystemErrorText(code), then a line naming
// the file ("File: %s").
std::string FileErrorText(std::uint32_t code, const std::string& path);

// The system's own text for `code` without its line end, for a message of
// our own that gives the reason; "Error 0x%08X." when there is none.
std::string SystemReasonText(std::uint32_t code);
