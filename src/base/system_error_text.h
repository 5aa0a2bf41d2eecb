// The text of the operating-system error box: what the system says about an
// error code, worded the same on both builds.
#pragma once

#include <cstdint>
#include <string>

// "The operating system returned the following error: " and the system's text
// for `code`, or "0x%0.8X (message string not found)" when there is none.
std::string SystemErrorText(std::uint32_t code);
