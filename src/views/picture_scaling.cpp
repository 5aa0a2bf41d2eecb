/*
 * Resizes a picture in two passes, first along the rows and then down the columns, each pass
 * summing weighted neighbours. The weights depend only on the two lengths of an axis, so they are
 * worked out once per axis and reused for every row or column. Between the passes the colours stay
 * as floats, so rounding to bytes happens once, at the end.
 */
#include "views/picture_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

struct Tap {
    int index;
    float weight;
};

// For each of `to` places, the source places it takes from and their
// weights: a tent as wide as one source pixel when enlarging, as wide as
// the pixels it covers when shrinking.
std::vector<std::vector<Tap>> Taps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    const double support = std::max(1.0, ratio);
    for (int i = 0; i < to; ++i) {
        // Pixel centres lie at half positions, hence the two halves. From 2 to 4, place 0 has
        // centre -0.25 and takes source -1 at 0.25 and source 0 at 0.75.
        const double centre = (i + 0.5) * ratio - 0.5;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        double total = 0;
        std::vector<Tap>& row = taps[static_cast<std::size_t>(i)];
        for (int s = first; s <= last; ++s) {
            const double weight = 1.0 - std::abs(s - centre) / support;
            if (weight <= 0) continue;
            // A place beyond the edge counts as the edge pixel, so borders keep their full
            // brightness; in that example both taps land on index 0.
            row.push_back({std::clamp(s, 0, from - 1), static_cast<float>(weight)});
            total += weight;
        }
        if (row.empty()) row.push_back({std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1), 1.0f});
        else
            for (Tap& tap : row) tap.weight = static_cast<float>(tap.weight / total);
    }
    return taps;
}

}  // namespace

Picture ScalePicture(const Picture& source, int width, int height) {
    Picture out;
    // Surplus pixels are accepted but too few are not, since the loops below index by width and
    // height alone.
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0 ||
        source.pixels.size() < static_cast<std::size_t>(source.width) * source.height)
        return out;
    out.width = width;
    out.height = height;
    // Across first, into three channels of floats, then down.
    const auto across = Taps(source.width, width);
    std::vector<float> rows(static_cast<std::size_t>(width) * source.height * 3);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < width; ++x) {
            float c[3] = {0, 0, 0};
            for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
                const std::uint32_t p = source.pixels[static_cast<std::size_t>(y) * source.width + tap.index];
                // Byte k is blue, green or red for k = 0, 1 or 2; the top byte is dropped and
                // comes out as 0.
                for (int k = 0; k < 3; ++k) c[k] += tap.weight * static_cast<float>((p >> (8 * k)) & 0xFF);
            }
            float* to = &rows[(static_cast<std::size_t>(y) * width + x) * 3];
            std::copy(c, c + 3, to);
        }
    const auto down = Taps(source.height, height);
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float c[3] = {0, 0, 0};
            for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
                const float* from = &rows[(static_cast<std::size_t>(tap.index) * width + x) * 3];
                for (int k = 0; k < 3; ++k) c[k] += tap.weight * from[k];
            }
            std::uint32_t p = 0;
            for (int k = 0; k < 3; ++k)
                p |= static_cast<std::uint32_t>(std::clamp(std::lround(c[k]), 0L, 255L)) << (8 * k);
            out.pixels[static_cast<std::size_t>(y) * width + x] = p;
        }
    return out;
}
