// What the screen shows of a window, read back pixel by pixel, and saved as a
// bitmap file for a person to look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// The window, frame included, as its surface holds it now (no repaint).
Screenshot CaptureWindow(HWND window);
// The window drawn afresh, every child included, then captured.
Screenshot CaptureAfterFullRepaint(HWND window);

// Where two screenshots of one size differ: the count and the bounding box.
struct PixelDifference {
    int count = 0;
    RECT box{};
};
PixelDifference Compare(const Screenshot& a, const Screenshot& b);

// Writes a 24-bit bitmap file; false when it cannot be written.
bool SaveBitmap(const Screenshot& shot, const std::string& path);

}  // namespace testing_support
