// Scoped holders of GDI state: a window's device context, released when the
// holder goes, and an object selected into a context, whose predecessor is
// selected back.
#pragma once

#include <windows.h>

struct ScopedWindowDC {
    HWND window;
    HDC dc;

    explicit ScopedWindowDC(HWND w) : window(w), dc(GetDC(w)) {}
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    ~ScopedWindowDC() {
        if (dc) ReleaseDC(window, dc);
    }
};

struct ScopedSelection {
    HDC dc;
    HGDIOBJ previous;

    ScopedSelection(HDC d, HGDIOBJ object) : dc(d), previous(SelectObject(d, object)) {}
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    ~ScopedSelection() {
        if (previous) SelectObject(dc, previous);
    }
};
