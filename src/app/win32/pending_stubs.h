// Stand-ins for the settings store and the image file until they land:
// what the shell called, for the tests that check the calls.
#pragma once

#include <cstddef>

#include "settings/settings.h"

struct PendingStubCalls {
    int loadSettings = 0;
    int saveSettings = 0;
    Settings savedSettings;
    std::size_t savedTunes = 0;
    WindowSnapshot savedWindows;
    bool windowVisibleWhenSaved = true;
    platform::WindowRef saveOwner = nullptr;
};

PendingStubCalls& PendingStubRecord();
