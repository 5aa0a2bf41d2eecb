// Pictures drawn at the DPI they are shown at: a bitmap made for 96 DPI is
// scaled with a filter that interpolates what it enlarges and averages what
// it shrinks, rather than stretched by repeating or dropping pixels.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, the top row first
};

// `source` at `width` by `height` (a triangle filter, separable). An empty
// source or size gives an empty picture.
Picture ScalePicture(const Picture& source, int width, int height);
