// Spaces out the status texts that change with every file: a text sent to
// the status bar from the worker is a message the window's thread must serve,
// and one per file costs more than the file when nothing is read.
#pragma once

#include <cstdint>
#include <functional>

// The shortest time between two shown texts of one run, in milliseconds.
inline constexpr std::uint32_t kStatusPeriod = 30;

struct StatusThrottle {
    std::function<std::uint32_t()> clock;  // milliseconds, wrapping
    bool shownOnce = false;
    std::uint32_t lastShown = 0;
    bool pending = false;  // a text was held back since the last one shown

    // True when the newest text may be shown now: the first of a run, or
    // kStatusPeriod after the last one shown. False holds it back.
    bool Due();
    // True when a held-back text must still be shown; clears the mark.
    bool TakePending();
};
