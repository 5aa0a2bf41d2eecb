// How long a path is as the system counts it, and whether the system can
// open a path that long: the update skips (and counts) what it cannot open,
// and the limits told to the user are in characters, not bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// Whether the system cannot open a path this long. Windows counts UTF-16
// units, as its own limit does (the long-path form holds 32,767 of them);
// POSIX counts the bytes of PATH_MAX.
bool PathTooLong(const std::string& path);

// The characters of an ANSI text as Windows counts them (UTF-16 units): a
// path's length for the limits the user is told of.
std::size_t PathCharacters(const std::string& path);

// Whether a call on `path` that failed with `error` failed for the path's
// length: the system's own code, or the general failure that Wine gives when
// the Unix name it maps a long path to is longer than the Unix limit.
inline bool FailedForLength(std::uint32_t error, const std::string& path) {
    return error == kErrorFilenameTooLong || (error == kErrorGenFailure && PathCharacters(path) > kMaxPathLength);
}

}  // namespace platform
