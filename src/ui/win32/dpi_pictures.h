// The pictures and the header's check mark drawn at the DPI they are shown
// at: each bitmap of 96 DPI scaled with a filter (ScalePicture), the check
// mark drawn as the system's own glyph at its size.
#pragma once

#include <windows.h>

#include <commctrl.h>

// The bitmap resource `id` at its own size (0 by 0 when there is none).
SIZE BitmapSize(HINSTANCE instance, int id);
// The bitmap resource `id` scaled to `width` by `height`, as a 24-bit DIB
// section; null when it cannot be loaded or made.
HBITMAP ScaledBitmap(HINSTANCE instance, int id, int width, int height);
// The picture control shows bitmap `id` at `width` by `height`; the bitmap
// it showed before is deleted.
void ShowScaledBitmap(HWND control, HINSTANCE instance, int id, int width, int height);
// The picture control lets go of its bitmap and deletes it (at its dialog's end).
void DeleteShownBitmap(HWND control);
// One image: the check mark, 13 by 14 at 96 DPI, drawn for `dpi` on a
// transparent ground. The caller owns the list.
HIMAGELIST CheckMarkImages(int dpi);
