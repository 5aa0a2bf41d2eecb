/*
 * Collects a window's visible direct children into a list and turns what is wrong with their
 * placement into lines of text. LayoutFaults compares each entry with the parent's client area,
 * with the entries after it and with the space its own text needs. Buttons are asked for their
 * ideal size, while labels and group boxes are measured by TextExtent in the width that TextRoom
 * allows. An empty result means that no fault was found.
 */
#include "layout_check.h"

#include <commctrl.h>

#include <cstdio>

namespace testing_support {
namespace {

struct Control {
    HWND window;
    RECT rect;  // in the parent's client coordinates
    std::string className;
    std::string text;
    LONG style;
};

std::string Name(const Control& c) {
    char id[32];
    std::snprintf(id, sizeof id, "#%d", GetDlgCtrlID(c.window));
    return c.className + " " + id + (c.text.empty() ? "" : " \"" + c.text + "\"");
}

std::string RectText(const RECT& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// The button type is a number in the low bits of the style, not a set of flags, so it is masked
// out and compared whole. Class names ignore case, hence lstrcmpiA.
bool IsGroupBox(const Control& c) {
    return lstrcmpiA(c.className.c_str(), "Button") == 0 && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsCheckOrPushButton(const Control& c) {
    return lstrcmpiA(c.className.c_str(), "Button") == 0 && (c.style & BS_TYPEMASK) != BS_GROUPBOX;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The text drawn in `width` pixels: its extent, single-line or word-wrapped.
SIZE TextExtent(HWND window, const std::string& text, int width, bool wrap) {
    HDC dc = GetDC(window);
    // A fresh device context holds the system font, so the control's own font has to be selected
    // before measuring.
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing and resizes r instead. Wrapped text grows downwards, and r widens
    // only for a word longer than the line; single-line text moves the right edge to its end.
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// Where a label or a group box draws its text; 0 when the control shows no
// text of its own.
int TextRoom(const Control& c, int dpi, bool* wrap) {
    RECT client{};
    GetClientRect(c.window, &client);
    *wrap = false;
    if (lstrcmpiA(c.className.c_str(), "Static") == 0) {
        switch (c.style & SS_TYPEMASK) {
            case SS_LEFTNOWORDWRAP: return client.right;
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT: *wrap = true; return client.right;
        }
        return 0;
    }
    if (lstrcmpiA(c.className.c_str(), "Button") != 0) return 0;
    // A group box's caption can't use the full width: 16 pixels are taken off at 96 dpi, 24 at
    // 144.
    if ((c.style & BS_TYPEMASK) == BS_GROUPBOX) return client.right - MulDiv(16, dpi, 96);
    return 0;
}

}  // namespace

std::vector<std::string> LayoutFaults(HWND parent, int dpi) {
    std::vector<std::string> faults;
    RECT area{};
    GetClientRect(parent, &area);
    std::vector<Control> controls;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        Control c{child, {}, {}, {}, GetWindowLongA(child, GWL_STYLE)};
        GetWindowRect(child, &c.rect);
        // A RECT is passed as its two corner points, from screen coordinates (null) to the
        // parent's client area.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&c.rect), 2);
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        c.className = className;
        std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(child)) + 1);
        GetWindowTextA(child, text.data(), static_cast<int>(text.size()));
        c.text = text.data();
        controls.push_back(c);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        if (!Contains(area, c.rect)) faults.push_back(Name(c) + " at " + RectText(c.rect) + " leaves its parent " + RectText(area));
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            RECT common{};
            // Touching edges don't count: (0, 0)-(50, 20) and (50, 0)-(90, 20) share no pixel, so
            // IntersectRect returns zero.
            if (!IntersectRect(&common, &c.rect, &d.rect)) continue;
            bool groupHolds = (IsGroupBox(c) && Contains(c.rect, d.rect)) || (IsGroupBox(d) && Contains(d.rect, c.rect));
            if (!groupHolds) faults.push_back(Name(c) + " " + RectText(c.rect) + " overlaps " + Name(d) + " " + RectText(d.rect));
        }
        if (c.text.empty()) continue;
        if (IsCheckOrPushButton(c)) {
            // The button's own measure of what its square or edges and its text need.
            RECT client{};
            GetClientRect(c.window, &client);
            // A width of 0 asks for the ideal width and height; a multi-line button is given its
            // real width and answers with the height its wrapped text needs.
            SIZE ideal{(c.style & BS_MULTILINE) ? client.right : 0, 0};
            if (SendMessageA(c.window, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) &&
                (ideal.cx > client.right || ideal.cy > client.bottom)) {
                char size[96];
                std::snprintf(size, sizeof size, ": it needs %ld x %ld, it has %ld x %ld", ideal.cx, ideal.cy,
                              client.right, client.bottom);
                faults.push_back(Name(c) + size);
            }
            continue;
        }
        bool wrap = false;
        int room = TextRoom(c, dpi, &wrap);
        if (room == 0) continue;
        RECT client{};
        GetClientRect(c.window, &client);
        SIZE extent = TextExtent(c.window, c.text, room, wrap);
        // A group box's caption is compared by width alone, so its own text height is used here
        // and the height test below can't fail.
        int height = IsGroupBox(c) ? extent.cy : client.bottom;
        if (extent.cx > room || extent.cy > height) {
            char size[96];
            std::snprintf(size, sizeof size, ": the text needs %ld x %ld, the control has %d x %d", extent.cx, extent.cy,
                          room, height);
            faults.push_back(Name(c) + size);
        }
    }
    return faults;
}

}  // namespace testing_support
