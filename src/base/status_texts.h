// The status bar texts that more than one floor shows, written once.
#pragma once

// The first status part while nothing runs.
inline constexpr const char* kReadyText = "Ready";
// The first status part when an update, a drop or a version check has finished.
inline constexpr const char* kDoneText = "Done";
