/*
 * Copies a window's surface into a plain pixel array, compares two such arrays and writes one out
 * as a bitmap file. The pixel at x, y sits at index y * width + x with its top byte cleared, and
 * both the comparison and the file writer count on that layout. A window of no size gives a shot
 * with no pixels.
 */
#include "screen_capture.h"

#include <algorithm>
#include <cstdio>

namespace testing_support {

Screenshot CaptureWindow(HWND window) {
    Screenshot shot;
    RECT r{};
    GetWindowRect(window, &r);
    shot.width = r.right - r.left;
    shot.height = r.bottom - r.top;
    if (shot.width <= 0 || shot.height <= 0) return shot;
    // The window's own surface, frame included: what the screen shows of it.
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls in a batch, so the copy has to be flushed before the bitmap's
    // memory is read directly.
    GdiFlush();
    auto* p = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(p, p + static_cast<std::size_t>(shot.width) * shot.height);
    // BitBlt gives the fourth byte no defined value; left in, it could make equal colours compare
    // as different.
    for (std::uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return shot;
}

Screenshot CaptureAfterFullRepaint(HWND window) {
    // RDW_UPDATENOW has the painting done before the call returns, so the capture sees the
    // finished drawing.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return CaptureWindow(window);
}

// A count of -1 means the sizes differ and nothing was compared.
PixelDifference Compare(const Screenshot& a, const Screenshot& b) {
    PixelDifference d;
    if (a.width != b.width || a.height != b.height) {
        d.count = -1;
        return d;
    }
    // The box starts inside out so that the first differing pixel sets all four sides: one at (3,
    // 5) gives {3, 5, 4, 6}, right and bottom exclusive. With no difference it stays inside out,
    // so look at the count first.
    d.box = {a.width, a.height, -1, -1};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * a.width + x;
            if (a.pixels[i] == b.pixels[i]) continue;
            ++d.count;
            d.box = {std::min<LONG>(d.box.left, x), std::min<LONG>(d.box.top, y), std::max<LONG>(d.box.right, x + 1),
                     std::max<LONG>(d.box.bottom, y + 1)};
        }
    return d;
}

bool SaveBitmap(const Screenshot& shot, const std::string& path) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16.
    int rowBytes = (shot.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = shot.width;
    header.biHeight = shot.height;  // bottom row first
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(rowBytes) * shot.height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    for (int y = shot.height - 1; y >= 0; --y) {
        for (int x = 0; x < shot.width; ++x) {
            std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
            row[x * 3] = static_cast<unsigned char>(p);
            row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(p >> 16);
        }
        std::fwrite(row.data(), row.size(), 1, out);
    }
    return std::fclose(out) == 0;
}

}  // namespace testing_support
