// The main panel's own state between messages: the splitter's drag
// feedback, the browse-then-update request and the flag that keeps one
// check change from being spread again. AppState holds one, so every window
// proc of the panel reaches it.
#pragma once

#include <windows.h>

#include <cstdint>

struct PanelState {
    HWND splitterBar = nullptr;         // the feedback bar, only while the splitter is dragged
    std::uint8_t browseThenUpdate = 0;  // 1: the next successful music Browse starts an update
    std::uint8_t propagatingCheck = 0;  // 1 while one check change is applied to all selected rows
};
