// Status bar layouts: the right edges of parts 0 to 2, kept as offsets from
// the right end so the parts stay anchored there as the window grows.
#include "base/status_layouts.h"

namespace {

struct LayoutOffsets {
    int part0, part1, part2;
};

LayoutOffsets OffsetsOf(StatusLayout layout) {
    switch (layout) {
        case StatusLayout::Idle: return {525, 350, 175};
        case StatusLayout::Scan: return {345, 220, 200};
        case StatusLayout::Read: return {525, 400, 200};
        case StatusLayout::Settle: return {190, 65, 45};
        // Part 1 holds the elapsed time, as in Read.
        case StatusLayout::Copy: return {525, 400, 200};
    }
    return {525, 350, 175};
}

}  // namespace

StatusEdges StatusLayoutEdges(StatusLayout layout, int width, int dpi) {
    LayoutOffsets o = OffsetsOf(layout);
    auto scaled = [dpi](int offset) { return static_cast<int>((static_cast<long long>(offset) * dpi + 48) / 96); };
    return {width - scaled(o.part0), width - scaled(o.part1), width - scaled(o.part2), -1};
}

bool StatusLayoutHasProgressBar(StatusLayout layout) {
    return layout == StatusLayout::Read || layout == StatusLayout::Copy;
}
