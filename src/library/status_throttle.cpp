/*
 * Grants a text by the time since the last grant; a refusal leaves a mark until the next grant or
 * TakePending.
 */
#include "library/status_throttle.h"

#include "platform/platform.h"

bool StatusThrottle::Due() {
    const std::uint32_t now = clock ? clock() : platform::TickCount();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 5 is 21, still too early.
    if (shownOnce && now - lastShown < kStatusPeriod) {
        pending = true;
        return false;
    }
    shownOnce = true;
    lastShown = now;
    pending = false;
    return true;
}

bool StatusThrottle::TakePending() {
    const bool was = pending;
    pending = false;
    return was;
}
