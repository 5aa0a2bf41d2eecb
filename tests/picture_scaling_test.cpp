// Pictures scaled for the DPI: enlarged smoothly, not in blocks of repeated
// pixels; shrunk by averaging; flat areas and the size exact.
#include "views/picture_scaling.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Red(std::uint32_t p) { return (p >> 16) & 0xFF; }

TEST(PictureScaling, AnEdgeEnlargedGetsInBetweenShadesAndFlatAreasStayExact) {
    // Black then white, four pixels each.
    Picture edge{8, 1, {0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
    Picture twice = ScalePicture(edge, 16, 2);
    ASSERT_EQ(twice.pixels.size(), 32u);
    EXPECT_EQ(twice.pixels[0], 0u);
    EXPECT_EQ(twice.pixels[15], 0xFFFFFFu);
    EXPECT_EQ(twice.pixels[16], 0u) << "the second row is the first";
    // Either side of the edge a shade between: stretching would give only black and white.
    EXPECT_GT(Red(twice.pixels[7]), 0u);
    EXPECT_LT(Red(twice.pixels[7]), 255u);
    EXPECT_GT(Red(twice.pixels[8]), Red(twice.pixels[7]));
    // One and a half times: still monotone across the edge.
    Picture more = ScalePicture(edge, 12, 1);
    for (int x = 1; x < 12; ++x) EXPECT_GE(Red(more.pixels[x]), Red(more.pixels[x - 1]));
}

TEST(PictureScaling, ShrinkingAveragesWhatItCovers) {
    // A checkerboard of black and white halved is an even grey, not a pick of one.
    Picture board{4, 4, {}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) board.pixels.push_back((x + y) % 2 ? 0xFFFFFF : 0);
    Picture half = ScalePicture(board, 2, 2);
    for (std::uint32_t p : half.pixels) EXPECT_NEAR(static_cast<int>(Red(p)), 128, 20);
}

TEST(PictureScaling, EmptyOrShortSourcesGiveNothing) {
    EXPECT_TRUE(ScalePicture(Picture{}, 10, 10).pixels.empty());
    EXPECT_TRUE(ScalePicture(Picture{2, 2, {1, 2, 3}}, 4, 4).pixels.empty());
    EXPECT_TRUE(ScalePicture(Picture{1, 1, {5}}, 0, 3).pixels.empty());
    EXPECT_EQ(ScalePicture(Picture{1, 1, {0x123456}}, 3, 2).pixels, std::vector<std::uint32_t>(6, 0x123456));
}

}  // namespace
