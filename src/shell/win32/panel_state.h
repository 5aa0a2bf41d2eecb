// The main panel's own state between messages: the splitter's drag
// feedback, the browse-then-update request and the flag that keeps one
// check change from being spread again. AppState holds one, so every window
// proc of the panel reaches it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "views/panel_layout.h"

// A start-up question posted to the panel while another was open.
struct PendingQuestion {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct PanelState {
    HWND splitterBar = nullptr;         // the feedback bar, only while the splitter is dragged
    HWND lastFocus = nullptr;           // the panel's control that had the focus when the window went inactive
    HFONT font = nullptr;               // the controls' font made for a DPI change, owned here
    // Where the focus went when long work turned its controls off: the system,
    // not the user, put it there, so the work's end may move it back.
    HWND focusWhenWorkBegan = nullptr;
    bool restoringFocus = false;        // the main window is handing that control its focus back
    std::uint8_t browseThenUpdate = 0;  // 1: the next successful music Browse starts an update
    std::uint8_t propagatingCheck = 0;  // 1 while one check change is applied to all selected rows
    bool askingQuestion = false;        // a start-up question's box is open
    std::vector<PendingQuestion> pendingQuestions;  // posted meanwhile, in order
    PanelTemplate layout;   // where the template puts the controls, in pixels at AppState's dpi
    int normalHeight = 0;   // the panel's height the last time the window was neither maximised nor minimised
    SIZE logoSize{0, 0};    // the size the logo's picture was drawn at
    std::string lastPlaylist;                       // the playlist created last in this run; empty before any
};
