// The five status bar layouts as right edges of a bar of a given width.
#include "base/status_layouts.h"

#include <gtest/gtest.h>

TEST(StatusLayouts, EdgesFollowTheWidth) {
    struct Case {
        StatusLayout layout;
        StatusEdges at900;
        bool progress;
    };
    const Case cases[] = {
        {StatusLayout::Idle, {375, 550, 725, -1}, false},  {StatusLayout::Scan, {555, 680, 700, -1}, false},
        {StatusLayout::Read, {375, 500, 700, -1}, true},   {StatusLayout::Settle, {710, 835, 855, -1}, false},
        {StatusLayout::Copy, {375, 500, 700, -1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusLayoutEdges(c.layout, 900), c.at900);
        StatusEdges wider = StatusLayoutEdges(c.layout, 1000);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(wider[i], c.at900[i] + 100);
        EXPECT_EQ(wider[3], -1);
        EXPECT_EQ(StatusLayoutHasProgressBar(c.layout), c.progress);
    }
}

// The parts' widths are given for 96 DPI: at 144 DPI each offset from the
// right end is half as long again, rounded to the nearest pixel.
TEST(StatusLayouts, OffsetsScaleWithTheDpi) {
    EXPECT_EQ(StatusLayoutEdges(StatusLayout::Idle, 1350, 144), (StatusEdges{1350 - 788, 1350 - 525, 1350 - 263, -1}));
    EXPECT_EQ(StatusLayoutEdges(StatusLayout::Settle, 1800, 192), (StatusEdges{1800 - 380, 1800 - 130, 1800 - 90, -1}));
    EXPECT_EQ(StatusLayoutEdges(StatusLayout::Read, 900, 96), StatusLayoutEdges(StatusLayout::Read, 900));
}
