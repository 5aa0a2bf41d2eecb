/*
 * Loads bitmap resources, resizes them through plain pixel buffers and gives them to picture
 * controls, and also draws a check mark image list. ScaledBitmap reads the resource into a
 * Picture, lets ScalePicture resize it and writes the result into a new 24-bit DIB section.
 * ShowScaledBitmap hands such a bitmap to a control and DeleteShownBitmap takes it back, so a
 * control shown one needs that second call before it goes. No state is kept between calls.
 */
#include "ui/win32/dpi_pictures.h"

#include "shell/win32/dpi.h"
#include "ui/win32/scoped_gdi.h"
#include "views/picture_scaling.h"

namespace {

HBITMAP LoadResourceBitmap(HINSTANCE instance, int id) {
    // Width and height of 0 without LR_DEFAULTSIZE load the resource at its own size;
    // LR_CREATEDIBSECTION keeps its own colours instead of converting them to the screen's format.
    return static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// The header of a 24-bit top-down DIB of `width` by `height`.
BITMAPINFO TopDownRgb(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one, so both pixel loops can count y downwards from
    // the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 24-bit top-down DIB section of `width` by `height`, its bits in `*bits`.
HBITMAP MakeDib(int width, int height, void** bits) {
    BITMAPINFO info = TopDownRgb(width, height);
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 + 3)
// & ~3 = 16.
int RowBytes(int width) { return (width * 3 + 3) & ~3; }

Picture ReadPicture(HBITMAP bitmap) {
    Picture picture;
    BITMAP shape{};
    if (!GetObjectA(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0) return picture;
    const int width = shape.bmWidth, height = shape.bmHeight;
    std::vector<BYTE> bytes(static_cast<std::size_t>(RowBytes(width)) * height);
    BITMAPINFO info = TopDownRgb(width, height);
    ScopedWindowDC screen(nullptr);
    // GetDIBits converts whatever depth the resource has to 24 bits and returns the rows copied;
    // fewer than `height` yields an empty picture.
    if (GetDIBits(screen.dc, bitmap, 0, height, bytes.data(), &info, DIB_RGB_COLORS) != height) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* p = &bytes[static_cast<std::size_t>(y) * RowBytes(width) + 3 * x];  // blue, green, red
            // Packed as 0xRRGGBB: the bytes 10, 20, 30 (hex) become 0x302010. ScaledBitmap unpacks
            // in the same order.
            picture.pixels[static_cast<std::size_t>(y) * width + x] = (p[2] << 16) | (p[1] << 8) | p[0];
        }
    return picture;
}

}  // namespace

SIZE BitmapSize(HINSTANCE instance, int id) {
    SIZE size{0, 0};
    HBITMAP bitmap = LoadResourceBitmap(instance, id);
    BITMAP shape{};
    if (bitmap && GetObjectA(bitmap, sizeof shape, &shape)) size = {shape.bmWidth, shape.bmHeight};
    if (bitmap) DeleteObject(bitmap);
    return size;
}

HBITMAP ScaledBitmap(HINSTANCE instance, int id, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    HBITMAP source = LoadResourceBitmap(instance, id);
    if (!source) return nullptr;
    Picture scaled = ScalePicture(ReadPicture(source), width, height);
    DeleteObject(source);
    if (scaled.pixels.empty()) return nullptr;
    void* bits = nullptr;
    HBITMAP out = MakeDib(width, height, &bits);
    if (!out || !bits) return out;
    auto* bytes = static_cast<BYTE*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = scaled.pixels[static_cast<std::size_t>(y) * width + x];
            BYTE* to = &bytes[static_cast<std::size_t>(y) * RowBytes(width) + 3 * x];
            to[0] = p & 0xFF;
            to[1] = (p >> 8) & 0xFF;
            to[2] = (p >> 16) & 0xFF;
        }
    GdiFlush();
    return out;
}

void ShowScaledBitmap(HWND control, HINSTANCE instance, int id, int width, int height) {
    // When the new bitmap cannot be made, the control keeps the one it has.
    HBITMAP bitmap = control ? ScaledBitmap(instance, id, width, height) : nullptr;
    if (!bitmap) return;
    auto old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (old && old != bitmap) DeleteObject(old);
}

void DeleteShownBitmap(HWND control) {
    if (!control) return;
    // The control is given no image first, so it no longer refers to the bitmap when that is
    // deleted.
    auto old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (old) DeleteObject(old);
}

HIMAGELIST CheckMarkImages(int dpi) {
    const int width = ScaleToDpi(13, dpi), height = ScaleToDpi(14, dpi);
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (!images) return nullptr;
    void* bits = nullptr;
    HBITMAP glyph = MakeDib(width, height, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    // If the glyph or the DC fails, the list is still returned, but without an image.
    if (glyph && dc) {
        {
            // The inner block ends the selection before ImageList_AddMasked, which needs a bitmap
            // that is not selected into a DC.
            ScopedSelection hold(dc, glyph);
            RECT all{0, 0, width, height};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // The system draws its menu check mark in black on white at any size.
            DrawFrameControl(dc, &all, DFC_MENU, DFCS_MENUCHECK);
        }
        // White turns into the transparent part. The list copies the pixels, so the glyph can be
        // deleted below.
        ImageList_AddMasked(images, glyph, RGB(255, 255, 255));
    }
    if (dc) DeleteDC(dc);
    if (glyph) DeleteObject(glyph);
    return images;
}
