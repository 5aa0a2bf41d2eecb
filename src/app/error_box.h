// The operating-system error box: what the system said about the last failed call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

inline constexpr const char* kErrorCaption = "Corvinel Error";
inline constexpr const char* kMessageCaption = "Corvinel";

// "The operating system returned the following error: " and the system's text
// for `code`, or "0x%0.8X (message string not found)" when there is none.
std::string SystemErrorText(std::uint32_t code);

// Shows the box for the calling thread's last error, owned by `owner`, and
// returns that error code once the user has closed it.
std::uint32_t ShowSystemError(platform::WindowRef owner);
