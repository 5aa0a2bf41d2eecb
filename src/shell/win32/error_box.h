// The boxes the shell shows: the operating-system error box with what the
// system said about the last failed call, and the record through which the
// logic reaches the user, each box shown on its owner's thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/system_error_text.h"
#include "base/user_prompts.h"

inline constexpr const char* kErrorCaption = "Corvinel Error";
inline constexpr const char* kMessageCaption = "Corvinel";

// Shows the box for the calling thread's last error, owned by `owner`, and
// returns that error code once the user has closed it.
std::uint32_t ShowSystemError(HWND owner);

// The logic's boxes owned by `owner` (nullptr: no owner). Called from another
// thread, for example the update's worker, a box is shown on the thread of
// the owner's top-level window, which the caller waits for.
UserPrompts WindowPrompts(HWND owner);
